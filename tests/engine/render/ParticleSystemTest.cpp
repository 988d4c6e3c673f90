/*
 * Checks the life of particles: emission at a rate, flight, ageing and removal, direct access to
 * the records, and the cap on their number. Most tests share a fixture with one emitter placed
 * away from the origin, so that world and local coordinates differ. Time moves by stepping the
 * world or, where one exact interval matters, by calling simulate directly.
 */
#include <gtest/gtest.h>

#include <limits>

#include "RenderWorld.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"

namespace {

const char* kScene = R"({ "objects": [
    { "id": "ps", "name": "Sparks", "position": [10, 0, 0], "components": [
        { "type": "ParticleSystem", "startLifetime": 1, "startSpeed": 2, "startSize": 0.5,
          "startColor": [0, 0, 1, 1], "maxParticles": 50, "emissionRate": 20, "shapeRadius": 0.25,
          "simulationSpace": "World", "material": "materials/mask.json" } ] } ] })";

// Members are built in the order they are declared: the scene needs the world, and ps needs the
// scene, so they cannot be reordered.
struct Emitter : ::testing::Test {
    RenderWorld w;
    Scene& scene = w.load(kScene);
    ParticleSystem* ps = scene.find("Sparks")->getComponent<ParticleSystem>();
};

TEST_F(Emitter, EmitsAtItsRateAndParticlesFlyOutward) {
    ASSERT_TRUE(ps->isPlaying());  // playOnAwake
    w.world.runUntil(0.5);         // 20 per second
    // 20 per second over 0.5 s gives 10; the tolerance of one covers a particle that falls on
    // either side of a frame's end.
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    const Vec3 centre(10, 0, 0);
    for (const auto& p : ps->particles()) {
        EXPECT_EQ(p.startColor, Color(0, 0, 1, 1));
        EXPECT_FLOAT_EQ(p.startSize, 0.5f);
        float age = p.startLifetime - p.remainingLifetime;
        EXPECT_NEAR(glm::length(p.velocity), 2.0f, 1e-4f);
        // World space: born within the sphere around the object, moved along the velocity since.
        EXPECT_LE(glm::length(p.position - p.velocity * age - centre), 0.25f + 1e-4f);
    }
    // Lifetime 1 s: the count settles at rate × lifetime.
    w.world.runUntil(3.0);
    EXPECT_NEAR(ps->particleCount(), 20, 1);
    ps->stop();
    EXPECT_FALSE(ps->isPlaying());
    // stop() ends emission but lets living particles finish. The 1.1 s since then outlast their
    // lifetime of 1 s, so none remain.
    w.world.runUntil(4.1);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Emitter, SameSeedSameParticles) {
    w.world.runFrames(30);
    RenderWorld other;
    Scene& s2 = other.load(kScene);
    // The second world runs the same number of frames, and positions are compared exactly. Any
    // random number drawn from a source shared by both systems would break this.
    other.world.runFrames(30);
    const auto& a = ps->particles();
    const auto& b = s2.find("Sparks")->getComponent<ParticleSystem>()->particles();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i].position, b[i].position);
}

TEST_F(Emitter, ParticleRecordsRoundTrip) {
    // Emission has to stop and the old particles have to go, so that emit(3) leaves exactly three.
    ps->stop();
    ps->clear();
    ps->emit(3);
    std::vector<ParticleSystem::Particle> buf(ps->maxParticles);
    int n = ps->getParticles(buf);
    ASSERT_EQ(n, 3);
    buf[0].position = Vec3(1, 2, 3);
    buf[0].velocity = Vec3(0);
    buf[1].remainingLifetime = 0.0f;  // written back dead: dropped
    // Only the first n records are written back. The buffer has room for 50, and the other 47 were
    // never filled by getParticles.
    ps->setParticles(std::span(buf.data(), static_cast<size_t>(n)));
    ASSERT_EQ(ps->particleCount(), 2);
    EXPECT_EQ(ps->particles()[0].position, Vec3(1, 2, 3));
    // Reading into a short buffer copies what fits; writing more than the maximum keeps the maximum.
    std::vector<ParticleSystem::Particle> one(1);
    EXPECT_EQ(ps->getParticles(one), 1);
    std::vector<ParticleSystem::Particle> many(80, buf[0]);
    ps->setParticles(many);
    EXPECT_EQ(ps->particleCount(), 50);
}

TEST_F(Emitter, LocalParticlesAreKeptRelativeToTheSystem) {
    // The object stands at x = 10, so a position still held in world space would fail the bound of
    // 0.25 below.
    ps->simulationSpace = ParticleSystemSimulationSpace::Local;
    ps->clear();
    ps->emit(5);
    for (const auto& p : ps->particles())
        EXPECT_LE(glm::length(p.position), 0.25f + 1e-4f);
}

TEST_F(Emitter, BringsItsRendererWithTheMaterial) {
    auto* r = scene.find("Sparks")->getComponent<ParticleSystemRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->sharedMaterial(), w.assets().load<Material>("materials/mask.json"));
    EXPECT_EQ(ps->material().get(), r->sharedMaterial());
    // A copy has one renderer, with the same material.
    SceneObject* copy = w.world.reflection()->instantiate(*scene.find("Sparks"), nullptr);
    // The renderer that the system brought along is copied with the object, so the copied system
    // must use that one and not add a second.
    EXPECT_EQ(copy->getComponentsInChildren<ParticleSystemRenderer>().size(), 1u);
    EXPECT_EQ(copy->getComponent<ParticleSystemRenderer>()->sharedMaterial(), r->sharedMaterial());
}

// Whatever maxParticles and the rate say, at most the limit live, and no frame emits more.
TEST(ParticleLimits, HugeCountsAndRatesAreCapped) {
    RenderWorld w;
    MemoryLogSink log;
    w.world.log().addSink(&log);
    Scene& scene = w.load(R"({ "objects": [ { "name": "Storm", "components": [
        { "type": "ParticleSystem", "maxParticles": 2000000000, "emissionRate": 1e9, "startLifetime": 100 } ] } ] })");
    auto* ps = scene.find("Storm")->getComponent<ParticleSystem>();
    EXPECT_EQ(ps->particleLimit(), ParticleSystem::kParticleLimit);
    // The warning is given once, and it carries the number as it stood in the scene. The field
    // keeps that value; particleLimit() gives the one in force.
    EXPECT_EQ(log.count("Storm: ParticleSystem.maxParticles 2000000000 is above the limit; at most 100000 "
                        "particles live"),
              1);
    // At 72 frames per second a rate of 1e9 asks for about 13.9 million particles in one frame, so
    // the first step already fills the limit.
    w.world.step();
    EXPECT_EQ(ps->particleCount(), ParticleSystem::kParticleLimit);
    // With a lifetime of 100 s none has died, so there is no room for another.
    w.world.step();
    EXPECT_EQ(ps->particleCount(), ParticleSystem::kParticleLimit);
    // A rate no int can count, or none at all, emits what fits or nothing.
    ps->clear();
    // Converting infinity or NaN to an int is undefined in C++, so the count has to be limited
    // before it becomes one. Infinity fills the limit.
    ps->emissionRate = std::numeric_limits<float>::infinity();
    ps->simulate(1.0f);
    EXPECT_EQ(ps->particleCount(), ParticleSystem::kParticleLimit);
    ps->clear();
    // Comparisons with NaN are false, so a plain upper bound would not catch it; it has to come
    // out as no particles.
    ps->emissionRate = std::numeric_limits<float>::quiet_NaN();
    ps->simulate(1.0f);
    EXPECT_EQ(ps->particleCount(), 0);
    // A negative maximum counts as zero, even with an ordinary rate.
    ps->maxParticles = -5;
    ps->emissionRate = 10.0f;
    ps->simulate(1.0f);
    EXPECT_EQ(ps->particleCount(), 0);
    w.world.log().removeSink(&log);
}

}  // namespace
