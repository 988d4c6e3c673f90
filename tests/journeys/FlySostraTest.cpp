#include <gtest/gtest.h>

#include "app/Startup.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/math/Euler.h"
#include "journeys/FlySostra.h"

namespace {

// Members initialise in declaration order and each uses an earlier one, so the order must stay:
// world, head, then component.
struct Flyer {
    std::unique_ptr<World> owned = startWorld();
    World& world = *owned;
    SceneObject* head = world.scenes().createScene("flight").createObject("Head");
    FlySostra* fs = head->addComponent<FlySostra>();

    // The head turned by yaw, tilted by roll (positive: to the left).
    void pose(float roll, float yaw = 0.0f) { head->transform().setEulerAngles(Vec3(0.0f, yaw, roll)); }
    Vec3 position() const { return head->transform().position(); }
};

TEST(FlySostra, TheHeadsRollSetsThePace) {
    const struct {
        const char* what;
        float roll, speed, speedDiff;
        int frames;
        float speedAfter, diffAfter;
        float maxSpeed = 0.5f;
    } cases[] = {
        {"level at take-off: the default pace", 0, 0.05f, 0, 10, 0.05f, 0},
        {"10 degrees left: 0.002 a frame slower", 10, 0.5f, 0, 1, 0.498f, -0.002f},
        {"10 degrees left: from 0.5 to 0 in 250 frames", 10, 0.5f, 0, 250, 0.0f, -0.002f},
        {"90 degrees right: 0.018 a frame faster", -90, 0.05f, 0, 1, 0.068f, 0.018f},
        {"exactly 5 left keeps the rate", 5, 0.1f, 0.001f, 2, 0.102f, 0.001f},
        {"exactly 5 right keeps the rate", -5, 0.1f, -0.001f, 2, 0.098f, -0.001f},
        {"level after a right tilt speeds up to the top", 0, 0.49f, 0.018f, 3, 0.5f, 0.018f},
        {"level after a left tilt stands still", 0, 0.0f, -0.002f, 5, 0.0f, -0.002f},
        {"a top speed of 2: a right tilt climbs past 0.5 up to it", -90, 0.49f, 0, 100, 2.0f, 0.018f, 2.0f},
        {"a top speed of 0.2 holds a faster pace to it", 0, 0.3f, 0, 1, 0.2f, 0, 0.2f},
    };
    for (const auto& c : cases) {
        Flyer f;
        f.pose(c.roll);
        f.fs->fly = true;
        f.fs->speed = c.speed;
        f.fs->speedDiff = c.speedDiff;
        f.fs->maxSpeed = c.maxSpeed;
        f.world.runFrames(c.frames);
        EXPECT_NEAR(f.fs->speed, c.speedAfter, 1e-5f) << c.what;
        EXPECT_NEAR(f.fs->speedDiff, c.diffAfter, 1e-7f) << c.what;
        EXPECT_NEAR(f.fs->ea, c.roll, 1e-3f) << c.what;
    }
}

TEST(FlySostra, StepsAlongItsForwardAxisOnlyInFlight) {
    Flyer f;
    f.pose(0.0f, 90.0f);
    f.world.runFrames(5);
    EXPECT_NEAR(glm::length(f.position()), 0.0f, 1e-6f);
    EXPECT_EQ(f.fs->ea, 0.0f);
    f.fs->fly = true;
    f.fs->multi = 2.0f;
    f.world.runFrames(10);  // 10 frames of 0.05 × 2 along +x, whatever the frame time
    EXPECT_NEAR(f.position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(f.position().z, 0.0f, 1e-4f);
}

TEST(FlySostra, KeepsItsObjectInsideTheBox) {
    Flyer f;
    f.head->transform().setPosition(Vec3(1500.0f, -250.0f, -3000.0f));
    f.world.step();  // before any flight
    EXPECT_EQ(f.position(), Vec3(1000.0f, -200.0f, -1000.0f));
    f.head->transform().setPosition(Vec3(999.9f, 0.0f, 0.0f));
    f.pose(0.0f, 45.0f);
    f.fs->fly = true;
    f.fs->speed = 0.5f;
    f.world.runFrames(10);  // slides along the face x = limit
    EXPECT_EQ(f.position().x, 1000.0f);
    // At 45 degrees a step of 0.5 moves about 0.354 on each axis. x reaches 1000 in the first
    // frame and stays there, while z gathers ten steps, about 3.54.
    EXPECT_NEAR(f.position().z, 10 * 0.5f * std::sqrt(0.5f), 1e-3f);
    // A smaller limit takes effect on the next step and pulls the object in from 1000.
    f.fs->limit = 10.0f;
    f.world.step();
    EXPECT_EQ(f.position().x, 10.0f);
    EXPECT_LE(f.position().z, 10.0f);
}

}  // namespace
