/*
 * Checks the rotation helpers largely by what their quaternions do to known vectors or by the
 * angle between two rotations, since q and -q are the same rotation and comparing components would
 * tell them apart. Angles are in degrees.
 */
#include "engine/math/Rotation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

bool finite(Quat q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

}  // namespace

TEST(Rotation, LookRotationPointsForwardWithUpKeptUp) {
    // Several directions are not unit length, so the result is compared with the normalised one.
    const Vec3 directions[] = {{1, 0, 0}, {0, 0, -1}, {1, 2, 3}, {-4, -1, 0.5f}, {0, 0, 1}};
    for (const Vec3 d : directions) {
        const Quat q = lookRotation(d, Vec3(0, 1, 0));
        expectNear(q * Vec3(0, 0, 1), glm::normalize(d));
        const Vec3 upOut = q * Vec3(0, 1, 0);
        EXPECT_GT(upOut.y, 0.0f);  // no roll: up stays on the up side
        EXPECT_NEAR(glm::dot(q * Vec3(1, 0, 0), Vec3(0, 1, 0)), 0.0f, 1e-5f);  // right stays level
    }
    EXPECT_LT(angleBetween(lookRotation(Vec3(1, 0, 0), Vec3(0, 1, 0)), angleAxisDegrees(90, Vec3(0, 1, 0))),
              1e-3f);
    // A tilted up rolls the view about forward.
    expectNear(lookRotation(Vec3(0, 0, 1), Vec3(-1, 0, 0)) * Vec3(0, 1, 0), Vec3(-1, 0, 0));
}

// A zero forward gives the identity. A forward parallel to up, a zero up, or two opposite vectors
// leave the turn undetermined, so only finiteness and the resulting forward direction are checked.
TEST(Rotation, LookRotationDegenerateInputs) {
    EXPECT_EQ(lookRotation(Vec3(0.0f), Vec3(0, 1, 0)), Quat(1, 0, 0, 0));
    const Vec3 parallel[] = {{0, 1, 0}, {0, -3, 0}};
    for (const Vec3 f : parallel) {
        const Quat q = lookRotation(f, Vec3(0, 1, 0));
        ASSERT_TRUE(finite(q));
        expectNear(q * Vec3(0, 0, 1), glm::normalize(f));
    }
    const Quat zeroUp = lookRotation(Vec3(1, 0, 0), Vec3(0.0f));
    ASSERT_TRUE(finite(zeroUp));
    expectNear(zeroUp * Vec3(0, 0, 1), Vec3(1, 0, 0));
    const Quat backwards = fromToRotation(Vec3(0, 0, 1), Vec3(0, 0, -1));
    ASSERT_TRUE(finite(backwards));
    expectNear(backwards * Vec3(0, 0, 1), Vec3(0, 0, -1));
}

TEST(Rotation, InterpolationTakesTheShortArc) {
    const Vec3 up(0, 1, 0);
    const Quat a = angleAxisDegrees(10.0f, up);
    const Quat b = -angleAxisDegrees(100.0f, up);  // same rotation as +100, on the far hemisphere
    // From 10 to 100 is 90 degrees: halfway is 55, and a quarter of the way is 22.5 from a. The
    // long way round would miss both.
    EXPECT_NEAR(angleBetween(slerp(a, b, 0.5f), angleAxisDegrees(55.0f, up)), 0.0f, 1e-2f);
    EXPECT_NEAR(angleBetween(slerp(a, b, 0.25f), a), 22.5f, 1e-2f);  // constant angular speed
    EXPECT_NEAR(angleBetween(nlerp(a, b, 0.5f), angleAxisDegrees(55.0f, up)), 0.0f, 1e-2f);
    EXPECT_NEAR(angleBetween(slerp(a, b, 2.0f), b), 0.0f, 1e-2f);  // t is limited to [0, 1]
    // Equal ends have no arc, where the usual division by the sine of the angle would be by zero.
    EXPECT_NEAR(angleBetween(slerp(a, a, 0.3f), a), 0.0f, 1e-3f);
}

TEST(Rotation, AngleBetween) {
    const Vec3 axis = glm::normalize(Vec3(1, 2, 3));
    EXPECT_NEAR(angleBetween(angleAxisDegrees(20, axis), angleAxisDegrees(-50, axis)), 70.0f, 1e-3f);
    // 270 degrees one way is 90 the other way, and the smaller is reported.
    EXPECT_NEAR(angleBetween(Quat(1, 0, 0, 0), angleAxisDegrees(270, axis)), 90.0f, 1e-3f);
    EXPECT_NEAR(angleBetween(Quat(1, 0, 0, 0), angleAxisDegrees(180, axis)), 180.0f, 1e-3f);
}
