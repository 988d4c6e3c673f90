#include <gtest/gtest.h>

#include "JourneyRig.h"
#include "engine/core/Logger.h"
#include "journeys/ToCenter.h"
#include "journeys/fly.h"

namespace {

struct Flyer : JourneyRig {
    fly* flyer = rig->addComponent<fly>();
    MemoryLogSink logged;
    Flyer() { world.log().addSink(&logged); }
    ~Flyer() { world.log().removeSink(&logged); }
    // The head's own pose on the body: turned by yaw, rolled by roll (degrees as its Euler angles read).
    void pose(float roll, float yaw = 0.0f) { head->transform().setLocalEulerAngles(Vec3(0.0f, yaw, roll)); }
};

void expectNear(Vec3 seen, Vec3 want, float tolerance, const char* what) {
    EXPECT_NEAR(seen.x, want.x, tolerance) << what;
    EXPECT_NEAR(seen.y, want.y, tolerance) << what;
    EXPECT_NEAR(seen.z, want.z, tolerance) << what;
}

TEST(fly, TheRollChoosesThrustLevelFlightOrBrake) {
    const struct {
        const char* what;
        float roll, yaw, brake;
        Vec3 held, force;
        float ang;
    } cases[] = {
        {"exactly -10 flies level", -10, 0, 1, {0, 0, 5}, {0, 0, 5}, -10},
        {"exactly 15 flies level", 15, 0, 1, {0, 0, 5}, {0, 0, 5}, 15},
        {"350 reads as -10: level", 350, 0, 1, {0, 0, 5}, {0, 0, 5}, -10},
        {"349 reads as -11: a thrust of 110", 349, 0, 1, {0, 0, 5}, {0, 0, 110}, -11},
        {"brake 1,000,000 and a roll of -90", -90, 0, 1e6f, {0, 0, 0}, {0, 0, 900e-6f}, -90},
        {"brake 10 along a turned view", -30, 90, 10, {0, 0, 0}, {30, 0, 0}, -30},
        {"level turns a quarter toward the view", 0, 90, 1, {0, 0, 10}, {2.5f, 0, 7.5f}, 0},
        {"level keeps no thrust at zero", 5, 90, 1, {0, 0, 0}, {0, 0, 0}, 5},
        {"a tilt left drops the thrust", 16, 0, 1, {0, 0, 8}, {0, 0, 0}, 16},
    };
    for (const auto& c : cases) {
        Flyer f;
        f.pose(c.roll, c.yaw);
        f.flyer->ready = true;
        f.flyer->brake = c.brake;
        f.flyer->force = c.held;
        f.world.step();
        expectNear(f.flyer->force, c.force, 1e-4f * std::max(1.0f, glm::length(c.force)), c.what);
        EXPECT_NEAR(f.flyer->ang, c.ang, 1e-3f) << c.what;
        EXPECT_EQ(f.logged.count("Force"), c.roll < -10.0f || c.roll == 349 ? 1 : 0) << c.what;
    }
}

TEST(fly, ThrustMovesTheBodyUpToItsSpeedCap) {
    Flyer f;
    f.pose(-30.0f);
    f.flyer->ready = true;
    f.flyer->MaxSpeed = 100.0f;
    f.world.step();
    f.world.step();  // the first frame's thrust of 300 N acts on the second frame's step
    EXPECT_NEAR(f.body->velocity().z, 300.0f * 0.02f, 1e-3f);
    f.flyer->MaxSpeed = 4.0f;
    f.world.runFrames(10);
    expectNear(f.body->velocity(), Vec3(0, 0, 4), 1e-4f, "capped at MaxSpeed 4");
    EXPECT_GT(f.rig->transform().position().z, 0.5f);
    EXPECT_GT(f.head->transform().position().z, 0.5f);  // the camera rides on the body
}

TEST(fly, BrakingTakesHalfAPercentOfTheSpeedEachFrame) {
    Flyer f;
    f.pose(20.0f);
    f.flyer->ready = true;
    f.flyer->MaxSpeed = 10.0f;
    f.body->setVelocity(Vec3(0, 0, 2));
    f.world.step();
    f.world.step();
    EXPECT_NEAR(f.body->velocity().z, 2.0f * 0.995f, 1e-4f);
}

TEST(fly, CapsSpeedAndSpin) {
    Flyer f;
    f.flyer->ready = true;
    f.flyer->MaxSpeed = 0.0f;  // every motion goes at the end of each frame
    f.flyer->force = Vec3(0, 0, 50);
    f.body->setVelocity(Vec3(3, 0, 0));
    f.body->setAngularVelocity(Vec3(0, 1, 0));
    for (int i = 0; i < 3; ++i) {
        f.world.step();
        EXPECT_EQ(f.body->velocity(), Vec3(0.0f));
        expectNear(f.body->angularVelocity(), Vec3(0, 0.2f, 0), 1e-5f, "spin capped at 0.2");
    }
}

TEST(fly, DoesNothingUntilReadyWhileTheSpringAlreadyPulls) {
    Flyer f;
    auto* spring = f.rig->addComponent<ToCenter>();
    spring->multi = 2.0f;
    f.rig->transform().setPosition(Vec3(1, -0.5f, 7));
    f.pose(-40.0f);
    f.flyer->force = Vec3(0, 0, 3);
    f.world.runFrames(2);
    EXPECT_EQ(f.flyer->ang, 0.0f);
    EXPECT_EQ(f.flyer->SP, Vec3(0.0f));
    EXPECT_EQ(f.flyer->force, Vec3(0, 0, 3));
    // Only the spring's pull of 2 × (-1, 0.5, 0) has acted, over one step.
    expectNear(f.body->velocity(), Vec3(-2, 1, 0) * 0.02f, 1e-5f, "pulled toward the axis");
}

TEST(ToCenter, OnTheAxisThereIsNoPull) {
    JourneyRig r;
    r.rig->addComponent<ToCenter>()->multi = 5.0f;
    r.rig->transform().setPosition(Vec3(0, 0, 40));
    r.world.runFrames(5);
    EXPECT_EQ(r.body->velocity(), Vec3(0.0f));
}

}  // namespace
