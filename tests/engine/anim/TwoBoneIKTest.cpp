#include "engine/anim/TwoBoneIK.h"

#include <gtest/gtest.h>

#include "engine/anim/BlendWeights.h"

namespace {
// A leg standing straight down from the hip at 1 m: thigh and shin 0.45 m each, the knee a little forward.
const Vec3 kHip(0.0f, 1.0f, 0.0f), kKnee(0.0f, 0.55f, 0.02f), kAnkle(0.0f, 0.1f, 0.0f);

// How far, and to which side, the knee stands off the line from the hip to the target.
Vec3 kneeOffset(const TwoBoneIK& s, Vec3 target) {
    const Vec3 u = glm::normalize(target - kHip);
    const Vec3 k = s.knee - kHip;
    return k - glm::dot(k, u) * u;
}

void expectBonesKept(const TwoBoneIK& s) {
    EXPECT_NEAR(glm::distance(kHip, s.knee), glm::distance(kHip, kKnee), 1e-4);
    EXPECT_NEAR(glm::distance(s.knee, s.ankle), glm::distance(kKnee, kAnkle), 1e-4);
    // The turns carry the bones where the solve says.
    EXPECT_NEAR(glm::distance(kHip + s.hipTurn * (kKnee - kHip), s.knee), 0.0f, 1e-4);
    EXPECT_NEAR(glm::distance(s.knee + s.kneeTurn * (kAnkle - kKnee), s.ankle), 0.0f, 1e-4);
}
}  // namespace

TEST(TwoBoneIK, ReachesATargetWithinReachBendingTheKneeForward) {
    const Vec3 target(0.1f, 0.35f, 0.15f);
    const TwoBoneIK s = TwoBoneIK::solve(kHip, kKnee, kAnkle, target, Vec3(0, 0, 1));
    EXPECT_NEAR(glm::distance(s.ankle, target), 0.0f, 1e-4);
    expectBonesKept(s);
    EXPECT_GT(kneeOffset(s, target).z, 0.1f);  // the knee stays on its forward side
}

TEST(TwoBoneIK, StretchesTowardATargetOutOfReachAndAtFullStretch) {
    const float reach = glm::distance(kHip, kKnee) + glm::distance(kKnee, kAnkle);
    for (float distance : {reach, reach + 0.5f}) {
        const Vec3 target = kHip + glm::normalize(Vec3(0.3f, -1.0f, 0.2f)) * distance;
        const TwoBoneIK s = TwoBoneIK::solve(kHip, kKnee, kAnkle, target, Vec3(0, 0, 1));
        EXPECT_NEAR(glm::distance(kHip, s.ankle), reach, 1e-3) << distance;
        EXPECT_NEAR(glm::dot(glm::normalize(s.ankle - kHip), glm::normalize(target - kHip)), 1.0f, 1e-5);
        expectBonesKept(s);
    }
}

TEST(TwoBoneIK, StraightLimbBendsTowardTheHint) {
    const Vec3 knee(0.0f, 0.55f, 0.0f);
    const TwoBoneIK s = TwoBoneIK::solve(kHip, knee, kAnkle, Vec3(0.0f, 0.3f, 0.0f), Vec3(0, 0, 1));
    EXPECT_NEAR(glm::distance(s.ankle, Vec3(0.0f, 0.3f, 0.0f)), 0.0f, 1e-4);
    EXPECT_GT(kneeOffset(s, Vec3(0.0f, 0.3f, 0.0f)).z, 0.1f);
}

TEST(BlendWeights, MotionsWeighByTheirDistanceInTheSpace) {
    const Vec2 points[] = {{0, 0}, {0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    struct Case {
        Vec2 at;
        float want[5];
    } cases[] = {
        {{0, 0}, {1, 0, 0, 0, 0}}, {{0, 1}, {0, 1, 0, 0, 0}}, {{0, 0.5f}, {0.5f, 0.5f, 0, 0, 0}},
        {{0, 3}, {0, 1, 0, 0, 0}}, {{1, 0}, {0, 0, 0, 1, 0}}, {{-0.25f, 0}, {0.75f, 0, 0, 0, 0.25f}},
    };
    for (const Case& c : cases) {
        float w[5];
        blendWeights(points, c.at, w);
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(w[i], c.want[i], 1e-5) << c.at.x << "," << c.at.y << " motion " << i;
    }
}
