#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PracticeWorld.h"
#include "engine/render/ParticleSystem.h"
#include "practices/ParticleAttractorBhv.h"

namespace {

using Particle = ParticleSystem::Particle;

// The attractor comes first in scene order, so its late step runs before the system's own: it must
// still see the particles born in the same frame. The system emits nothing by itself; particles are
// placed by hand.
struct AttractRig {
    PracticeWorld w;
    SceneObject* attractorObject = w.object("Attractor");
    ParticleAttractorBhv* attractor = attractorObject->addComponent<ParticleAttractorBhv>();
    SceneObject* systemObject = w.object("Swarm");
    ParticleSystem* system = makeSystem();

    ParticleSystem* makeSystem() {
        auto* s = systemObject->addComponent<ParticleSystem>();
        s->emissionRate = 0.0f;
        s->maxParticles = 10;
        s->simulationSpace = ParticleSystemSimulationSpace::World;
        return s;
    }
    void attach(float threshold) {
        attractor->AffectedParticles = system;
        attractor->ActivationTreshold = threshold;
        attractor->Setup();
    }
    void place(const std::vector<Vec3>& at) {
        std::vector<Particle> ps;
        for (Vec3 p : at) {
            Particle q;
            q.position = p;
            q.velocity = Vec3(0, 1, 0);
            q.startLifetime = q.remainingLifetime = 10.0f;
            ps.push_back(q);
        }
        system->setParticles(ps);
    }
};

TEST(Attractor, WithoutASystemNothingHappens) {
    AttractRig r;
    r.place({Vec3(1, 0, 0)});
    r.w.world.step();
    EXPECT_EQ(r.attractor->activeParticles(), 0);
    EXPECT_EQ(r.attractor->bufferSize(), 0);
    EXPECT_EQ(r.system->particles()[0].velocity, Vec3(0, 1, 0));
}

// The cursor before each particle, carried on: c = (c - T) / (1 - T) from 0; each particle covers
// min(c², 1) of its way to the attractor.
TEST(Attractor, TheCursorSetsHowFarEachParticleIsPulled) {
    const struct {
        float threshold;
        float pulled[3];  // share of the way for particles 0, 1, 2 of the first frame
        float cursorAfter;
    } cases[] = {
        {1.0f, {1, 1, 1}, -INFINITY},
        {0.0f, {0, 0, 0}, 0.0f},
        {0.5f, {1, 1, 1}, -7.0f},
        {0.1f, {0.012345679f, 0.055022100f, 0.138192198f}, -0.371742112f},
    };
    for (const auto& c : cases) {
        AttractRig r;
        r.attractorObject->transform().setPosition(Vec3(0, 2, 0));
        r.attach(c.threshold);
        const std::vector<Vec3> start = {Vec3(1, 0, 0), Vec3(0, 0, 1), Vec3(-1, 0, 0)};
        r.place(start);
        r.w.world.step();
        ASSERT_EQ(r.attractor->activeParticles(), 3) << c.threshold;
        const Vec3 target(0, 2, 0);
        for (int i = 0; i < 3; ++i) {
            const Particle& p = r.system->particles()[static_cast<size_t>(i)];
            // The system's own step has moved the particle by its velocity before the attractor reads it.
            const Vec3 moved = start[static_cast<size_t>(i)] + Vec3(0, 1.0f / 72.0f, 0);
            const Vec3 want = moved + c.pulled[i] * (target - moved);
            if (c.pulled[i] == 1.0f)
                EXPECT_EQ(p.position, target) << c.threshold << " particle " << i;
            else
                EXPECT_NEAR(glm::distance(p.position, want), 0.0f, 1e-5f) << c.threshold << " particle " << i;
            EXPECT_EQ(p.velocity, Vec3(0)) << c.threshold;  // stopped, so the system's step leaves it there
        }
        if (std::isinf(c.cursorAfter))
            EXPECT_TRUE(std::isinf(r.attractor->cursor()) && r.attractor->cursor() < 0);
        else
            EXPECT_NEAR(r.attractor->cursor(), c.cursorAfter, 1e-5f) << c.threshold;
    }
}

TEST(Attractor, ParticlesBornThisFrameAreDrawnInTheSameFrame) {
    AttractRig r;
    r.system->emissionRate = 720.0f;  // ten a frame at 72 frames a second
    r.system->startSpeed = 1.0f;
    r.system->play();
    r.attractorObject->transform().setPosition(Vec3(0, 1.5f, 2));
    r.attach(1.0f);
    r.w.world.step();
    ASSERT_GT(r.system->particleCount(), 0);
    for (const Particle& p : r.system->particles())
        EXPECT_EQ(p.position, Vec3(0, 1.5f, 2));
}

TEST(Attractor, ALocalSystemOnARotatedObjectGetsThePlainDifference) {
    AttractRig r;
    r.system->simulationSpace = ParticleSystemSimulationSpace::Local;
    r.systemObject->transform().setPosition(Vec3(1, 0, 0));
    r.systemObject->transform().setEulerAngles(Vec3(0, 90, 0));
    r.attractorObject->transform().setPosition(Vec3(1, 0, 2));
    r.attach(1.0f);
    r.place({Vec3(0, 0, 0)});
    r.w.world.step();
    EXPECT_EQ(r.attractor->target(), Vec3(0, 0, 2));
    EXPECT_EQ(r.system->particles()[0].position, Vec3(0, 0, 2));  // seen in the world at (3, 0, 0)
}

TEST(Attractor, OnlyAsManyAsTheBufferHeldAtSetUpAreHandled) {
    AttractRig r;
    r.system->maxParticles = 2;
    r.attach(1.0f);
    EXPECT_EQ(r.attractor->bufferSize(), 2);
    r.system->maxParticles = 5;
    r.place({Vec3(1, 0, 0), Vec3(2, 0, 0), Vec3(3, 0, 0), Vec3(4, 0, 0)});
    r.w.world.step();
    EXPECT_EQ(r.attractor->activeParticles(), 2);
    EXPECT_EQ(r.system->particleCount(), 2);  // the records written back replace the live set
    r.attractor->Setup();
    EXPECT_EQ(r.attractor->bufferSize(), 5);
}

TEST(Attractor, ASystemWithNoLiveParticlesGetsAnEmptySetBack) {
    AttractRig r;
    r.attach(1.0f);
    r.w.world.step();
    EXPECT_EQ(r.attractor->activeParticles(), 0);
    EXPECT_EQ(r.system->particleCount(), 0);
}

}  // namespace
