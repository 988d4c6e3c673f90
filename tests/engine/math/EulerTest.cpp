#include "engine/math/Euler.h"

#include <gtest/gtest.h>

#include "engine/math/MathUtil.h"
#include "engine/math/Rotation.h"

namespace {

void expectDirection(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

}  // namespace

TEST(Euler, AxisConventions) {
    const Vec3 forward(0.0f, 0.0f, 1.0f), up(0.0f, 1.0f, 0.0f), right(1.0f, 0.0f, 0.0f);
    expectDirection(fromEuler(Vec3(0.0f, 90.0f, 0.0f)) * forward, right);  // yaw right
    expectDirection(fromEuler(Vec3(90.0f, 0.0f, 0.0f)) * forward, -up);    // pitch down
    expectDirection(fromEuler(Vec3(0.0f, 0.0f, 90.0f)) * up, -right);      // roll tilts the head left
    expectDirection(angleAxisDegrees(90.0f, up) * forward, right);
}

TEST(Euler, AppliedRollThenPitchThenYaw) {
    // (30, 40, 50) rolls 50 about z, then pitches 30 about x, then yaws 40 about y. Worked by hand for
    // forward: the roll keeps it, the pitch gives (0, -sin 30, cos 30), the yaw (cos 30 sin 40, -0.5,
    // cos 30 cos 40); up and right likewise.
    const Quat q = fromEuler(Vec3(30.0f, 40.0f, 50.0f));
    expectDirection(q * Vec3(0, 0, 1), Vec3(0.556670f, -0.5f, 0.663414f));
    expectDirection(q * Vec3(0, 1, 0), Vec3(-0.380236f, 0.556670f, 0.738606f));
    expectDirection(q * Vec3(1, 0, 0), Vec3(0.738606f, 0.663414f, -0.119764f));
    // Pitch then yaw: looking down 90 then turning keeps looking down.
    expectDirection(fromEuler(Vec3(90.0f, 45.0f, 0.0f)) * Vec3(0, 0, 1), Vec3(0, -1, 0));
}

TEST(Euler, RoundTripsReadBackInZeroTo360) {
    struct Case {
        Vec3 in;
        Vec3 out;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 370, 0}, {0, 10, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{45, 180, 90}, {45, 180, 90}},
        {{89, 30, 20}, {89, 30, 20}},
        {{89.9f, 30, 20}, {89.9f, 30, 20}},
        {{-89.9f, 200, 300}, {270.1f, 200, 300}},
        {{90, 30, 0}, {90, 30, 0}},
        {{-90, 30, 0}, {270, 30, 0}},
        {{90, 30, 20}, {90, 10, 0}},  // straight down: yaw and roll share an axis, roll folds into yaw
        {{-90, 30, 20}, {270, 50, 0}},
        {{120, 0, 0}, {60, 180, 180}},  // pitch beyond 90 reads back as the same rotation the short way
    };
    for (const Case& c : cases) {
        const Quat q = fromEuler(c.in);
        const Vec3 e = toEuler(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
            EXPECT_NEAR(deltaAngle(e[i], c.out[i]), 0.0f, 2e-2f) << "axis " << i << " of " << c.in[i];
        }
        EXPECT_LT(angleBetween(fromEuler(e), q), 1e-2f);
    }
}

TEST(Euler, DegenerateQuaternionGivesZeroAngles) {
    const Vec3 e = toEuler(Quat(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(e, Vec3(0.0f));
}

TEST(Euler, SignedRollOfTheHead) {
    const struct {
        Vec3 angles;
        float roll;
    } cases[] = {
        {{0, 0, 30}, 30.0f}, {{0, 0, 350}, -10.0f}, {{0, 0, 190}, -170.0f},    {{0, 0, 180}, 180.0f},
        {{0, 0, -5}, -5.0f}, {{20, 70, 10}, 10.0f}, {{-30, 200, 300}, -60.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(signedRoll(fromEuler(c.angles)), c.roll, 1e-3f) << c.angles.z;
}
