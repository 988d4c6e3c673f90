#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "RigWorld.h"
#include "engine/assets/SceneLoader.h"
#include "engine/physics/Rigidbody.h"
#include "rig/Asteroids.h"

namespace {

// The spawner 3 m from the origin, throwing rocks without gravity or drag.
constexpr const char* kScene = R"({
  "objects": [ { "name": "Spawner", "position": [0, 3, 4], "components": [
      { "type": "Asteroids", "asteroidTemplate": { "ref": "rock" } } ] } ],
  "templates": [ { "id": "rock", "name": "Rock", "components": [
      { "type": "SphereCollider", "radius": 1 },
      { "type": "Rigidbody", "mass": 2, "drag": 0, "useGravity": false } ] } ] })";

struct Spawned {
    double at;
    Vec3 position;
    SceneObject* rock;
};

struct Field : ::testing::Test {
    RigWorld w;
    Scene& scene =
        w.world.scenes().setActiveScene(SceneLoader(w.world).loadText(kScene, "scenes/rocks.json"));
    std::vector<Spawned> spawned;

    // Runs frame by frame until `until`, noting each new rock where it appeared.
    void runUntil(double until) {
        while (w.world.time().time() < until) {
            w.frames(1);
            for (const auto& o : scene.objects()) {
                if (!o->isLive() || o->name() != "Rock") continue;
                bool known = false;
                for (const Spawned& s : spawned)
                    known |= s.rock == o.get();
                if (!known) spawned.push_back({w.world.time().time(), o->transform().position(), o.get()});
            }
        }
    }
};

TEST_F(Field, TheFirstRockComesFrom38To42SecondsThenEvery13To17) {
    runUntil(600.0);
    ASSERT_FALSE(spawned.empty());
    EXPECT_GE(spawned.front().at, 38.0);
    EXPECT_LE(spawned.front().at, 42.0 + 2 * RigWorld::kFrame);
    for (size_t i = 1; i < spawned.size(); ++i) {
        const double gap = spawned[i].at - spawned[i - 1].at;
        EXPECT_GE(gap, 13.0 - RigWorld::kFrame);
        EXPECT_LE(gap, 17.0 + RigWorld::kFrame);
    }
    EXPECT_GE(spawned.size(), 33u);
    EXPECT_LE(spawned.size(), 44u);
}

// Each rock appears 100 from the origin and moves straight at the spawner.
TEST_F(Field, EachRockStartsOnTheBigSphereAndIsPushedAtTheSpawner) {
    runUntil(80.0);
    ASSERT_GE(spawned.size(), 2u);
    const Vec3 spawner(0, 3, 4);
    for (const Spawned& s : spawned) {
        EXPECT_NEAR(glm::length(s.position), 100.0f, 1e-3f);
        const Vec3 v = s.rock->getComponent<Rigidbody>()->velocity();
        ASSERT_GT(glm::length(v), 0.0f);
        EXPECT_GT(glm::dot(glm::normalize(v), glm::normalize(spawner - s.position)), 0.9999f);
    }
}

// Nothing starts while the time is exactly 25 s; the first frame above it starts the chain.
TEST_F(Field, TheChainStartsOnlyAboveTwentyFiveSeconds) {
    auto* asteroids = scene.find("Spawner")->getComponent<Asteroids>();
    const TypeInfo* info = w.world.service<TypeRegistry>()->find("Asteroids");
    WriteContext ctx{*w.world.service<TypeRegistry>(), nullptr};
    auto read = [&](const char* field) { return info->field(field)->write(asteroids, ctx); };
    while (read("t").get<float>() < 25.0f)
        w.frames(1);
    EXPECT_EQ(read("t").get<float>(), 25.0f);  // 400 frames of 1/16 s
    EXPECT_FALSE(read("init").get<bool>());
    w.frames(1);
    EXPECT_TRUE(read("init").get<bool>());
}

}  // namespace
