#include <gtest/gtest.h>

#include "PhysicsWorld.h"

namespace {

// A controller of 2 m and radius 0.5 (its object at its centre) standing above a floor at height 0.
struct Walker : ::testing::Test {
    PhysicsWorld w;
    CharacterController* cc = nullptr;

    void SetUp() override {
        w.floor();
        cc = w.object("Walker", Vec3(0, 1.2f, 0))->addComponent<CharacterController>();
    }
    float feet() const { return cc->transform().position().y - 1.0f; }
    // Frames of walking along x at 2 m/s with gravity, as a desktop walker moves it.
    int walk(int frames, Vec3 dir = Vec3(1, 0, 0)) {
        int flags = 0;
        for (int i = 0; i < frames; ++i) {
            flags = cc->move(dir * (2.0f * 0.02f) + Vec3(0, -9.81f * 0.02f * 0.02f - 0.01f, 0));
            w.world.step();
        }
        return flags;
    }
};

TEST_F(Walker, StandsOnTheFloorAndIsGrounded) {
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_EQ(cc->move(Vec3(0, -1, 0)), CharacterController::Below);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(feet(), 0.0f, 0.03f);
    EXPECT_EQ(cc->move(Vec3(0, -1, 0)), CharacterController::Below);
    EXPECT_NEAR(feet(), 0.0f, 0.03f) << "it does not sink";
    EXPECT_EQ(cc->move(Vec3(0, 0.5f, 0)), CharacterController::None);
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_NEAR(feet(), 0.5f, 0.03f);
}

TEST_F(Walker, StepsUpALowStepAndStopsAtATallOne) {
    w.box("Step", Vec3(3, 0.1f, 0), Vec3(2, 0.2f, 8));  // top at 0.2, x from 2 to 4, z from -4 to 4
    w.box("Wall", Vec3(3, 0.5f, 6), Vec3(2, 1.0f, 4));  // top at 1.0, z from 4 to 8
    cc->move(Vec3(0, -1, 0));
    walk(60);  // 2.4 m along x: onto the step
    EXPECT_NEAR(cc->transform().position().x, 2.4f, 0.05f);
    EXPECT_NEAR(feet(), 0.2f, 0.03f);
    EXPECT_TRUE(cc->isGrounded());

    int flags = walk(100, Vec3(0, 0, 1));  // towards the wall
    EXPECT_TRUE(flags & CharacterController::Sides);
    EXPECT_NEAR(cc->transform().position().z, 4.0f - 0.5f, 0.03f) << "stopped by the wall";
    EXPECT_NEAR(feet(), 0.2f, 0.03f);

    // Sliding along the wall keeps the part of the motion along it.
    walk(25, glm::normalize(Vec3(1, 0, 1)));
    EXPECT_NEAR(cc->transform().position().z, 3.5f, 0.03f);
    EXPECT_GT(cc->transform().position().x, 2.4f + 0.6f);
}

}  // namespace
