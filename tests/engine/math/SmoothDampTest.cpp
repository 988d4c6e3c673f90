/*
 * Drives smoothDamp frame by frame, feeding each result, and the velocity it updates through its
 * reference argument, into the next call, and checks that the value arrives without passing the
 * target. The last test covers the scalar and angle helpers, several of which clamp or wrap their
 * results.
 */
#include "engine/math/SmoothDamp.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/math/MathUtil.h"

namespace {

constexpr float kNoLimit = std::numeric_limits<float>::infinity();

}  // namespace

TEST(SmoothDamp, ConvergesWithoutOvershoot) {
    struct Case {
        float start, target, velocity, smoothTime, dt;
    };
    const Case cases[] = {
        {0.0f, 10.0f, 0.0f, 0.3f, 1.0f / 72.0f},
        {5.0f, -5.0f, 0.0f, 1.0f, 1.0f / 30.0f},
        {0.0f, 1.0f, 50.0f, 0.2f, 1.0f / 72.0f},  // already rushing towards the target
        {0.0f, 1.0f, 0.0f, 0.01f, 0.5f},          // step much longer than the smooth time
    };
    for (const Case& c : cases) {
        float x = c.start, v = c.velocity;
        // The sign lets one check serve both directions: going from 5 to -5, x = -5.1 gives -0.1 ×
        // -1 = 0.1 and fails.
        const float direction = c.target > c.start ? 1.0f : -1.0f;
        for (int i = 0; i < 2000; ++i) {
            x = smoothDamp(x, c.target, v, c.smoothTime, kNoLimit, c.dt);
            ASSERT_LE((x - c.target) * direction, 0.0f) << "passed the target at step " << i;
        }
        EXPECT_NEAR(x, c.target, 1e-3f);
    }
}

TEST(SmoothDamp, RespectsMaxSpeedAndZeroStep) {
    float x = 0.0f, v = 0.0f;
    for (int i = 0; i < 10; ++i) {
        const float before = x;
        x = smoothDamp(x, 100.0f, v, 0.5f, 2.0f, 0.1f);
        // At 2 units a second, a step of 0.1 s may cover 0.2.
        EXPECT_LE(x - before, 2.0f * 0.1f + 1e-4f);
    }
    v = 3.0f;
    // A zero step must leave both position and velocity exactly as they were.
    EXPECT_EQ(smoothDamp(x, 100.0f, v, 0.5f, kNoLimit, 0.0f), x);
    EXPECT_EQ(v, 3.0f);
}

TEST(SmoothDamp, VectorConvergesWithoutOvershoot) {
    const Vec3 target(1.0f, -2.0f, 3.0f);
    Vec3 x(0.0f), v(0.0f);
    const Vec3 start = x;
    for (int i = 0; i < 1000; ++i) {
        x = smoothDamp(x, target, v, 0.25f, kNoLimit, 1.0f / 72.0f);
        // Progress is measured along the line from start to target, so the bound is 1 + 4 + 9 =
        // 14; drifting sideways would not trip it.
        ASSERT_LE(glm::dot(x - start, target - start), glm::dot(target - start, target - start) + 1e-5f);
    }
    EXPECT_LT(glm::length(x - target), 1e-3f);
}

TEST(MathUtil, AngleAndScalarHelpers) {
    struct Case {
        float current, target, delta;
    };
    for (const Case c : {Case{10, 30, 20}, Case{350, 10, 20}, Case{10, 350, -20}, Case{0, 180, 180},
                         Case{-720, 90, 90}, Case{45, 45, 0}, Case{0, 539, 179}}) {
        EXPECT_NEAR(deltaAngle(c.current, c.target), c.delta, 1e-4f) << c.current << " -> " << c.target;
    }
    // -1e-6 + 360 rounds to 360 in a float, which has to come out as 0 to stay below 360.
    EXPECT_EQ(wrapDegrees(-1e-6f), 0.0f);
    EXPECT_EQ(wrapDegrees(-90.0f), 270.0f);
    EXPECT_EQ(wrapDegrees(720.0f), 0.0f);
    EXPECT_EQ(moveTowards(0.0f, 1.0f, 0.3f), 0.3f);
    EXPECT_EQ(moveTowards(0.9f, 1.0f, 0.3f), 1.0f);
    EXPECT_EQ(moveTowards(0.0f, -1.0f, 0.3f), -0.3f);
    EXPECT_EQ(inverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    // (5 - 4) / (2 - 4) is -0.5, limited to 0.
    EXPECT_EQ(inverseLerp(4.0f, 2.0f, 5.0f), 0.0f);
    EXPECT_EQ(lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_NEAR(repeat(-0.5f, 2.0f), 1.5f, 1e-6f);
    EXPECT_NEAR(pingPong(3.0f, 2.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(pingPong(5.0f, 2.0f), 1.0f, 1e-6f);
}
