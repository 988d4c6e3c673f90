#include <gtest/gtest.h>

#include "engine/anim/AnimatorController.h"
#include "engine/assets/ContentPaths.h"
#include "engine/assets/LoadError.h"
#include "engine/render/Animator.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/render/RenderWorld.h"

// models/two-joints.gltf, written by hand: joint Root at the origin, its child Bone 1 up (glTF axes); a
// triangle whose vertices follow Root, Bone, and both half and half (weights 2 and 2); the clip "Bend"
// turns Bone from none to 90 degrees about glTF's z in 1 s (linear) and moves Root 2 along glTF's x at 1 s
// (step). In this system's axes x is mirrored, so the turn is -90 about z and the move goes to -x.

namespace {
Vec3 skinned(const Mesh& m, const std::vector<Mat4>& bones, size_t v) {
    Mat4 s(0.0f);
    for (int k = 0; k < 4; ++k)
        s += m.weights[v][k] * bones[m.joints[v][k]];
    return Vec3(s * Vec4(m.positions[v], 1.0f));
}
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}
}  // namespace

TEST(SkinnedAnimation, SkinJointsWeightsAndInverseBindMatricesFromGltf) {
    RenderWorld w;
    Mesh* m = w.assets().load<Mesh>("models/two-joints.gltf");
    ASSERT_TRUE(m->skinned());
    EXPECT_EQ(m->skinJoints, (std::vector<std::string>{"Root", "Bone"}));
    EXPECT_EQ(m->joints[1][0], 1u);
    EXPECT_FLOAT_EQ(m->weights[2][0], 0.5f);  // 2 and 2 scaled to add up to 1
    EXPECT_FLOAT_EQ(m->weights[2][1], 0.5f);
    expectNear(Vec3(m->inverseBindMatrices[1][3]), Vec3(0.0f, -1.0f, 0.0f));
    expectNear(m->positions[2], Vec3(-1.0f, 1.0f, 0.0f));  // x mirrored
}

TEST(SkinnedAnimation, ClipSamplesLinearRotationsAndStepPositions) {
    RenderWorld w;
    auto* c = w.assets().load<AnimatorController>("animators/bend.json");
    const AnimationClip& clip = c->clips.at(0);
    EXPECT_FLOAT_EQ(clip.length, 1.0f);
    struct Case {
        float t;
        float degrees;  // Bone's turn about this system's z
        float rootX;
    } cases[] = {{0.0f, 0.0f, 0.0f},
                 {0.5f, -45.0f, 0.0f},
                 {0.999f, -89.91f, 0.0f},
                 {1.0f, -90.0f, -2.0f},
                 {3.0f, -90.0f, -2.0f}};
    for (const Case& k : cases) {
        std::vector<JointPose> pose(static_cast<size_t>(c->skeleton.size()));
        clip.sample(k.t, pose);
        const Quat want = glm::angleAxis(glm::radians(k.degrees), Vec3(0, 0, 1));
        EXPECT_NEAR(std::abs(glm::dot(pose[static_cast<size_t>(c->skeleton.find("Bone"))].rotation, want)),
                    1.0f, 1e-4)
            << k.t;
        EXPECT_NEAR(pose[static_cast<size_t>(c->skeleton.find("Root"))].position.x, k.rootX, 1e-5) << k.t;
    }
}

TEST(SkinnedAnimation, RendererSkinsTheMeshWithTheAnimatorsPose) {
    RenderWorld w;
    Scene& s = w.load(R"({ "objects": [ { "name": "Avatar", "position": [5, 0, 0], "components": [
        { "type": "Animator", "parameters": { "go": false }, "controller": "animators/bend.json" },
        { "type": "SkinnedMeshRenderer", "mesh": "models/two-joints.gltf" } ] } ] })");
    auto* a = s.find("Avatar")->findComponent<Animator>();
    auto* r = s.find("Avatar")->findComponent<SkinnedMeshRenderer>();
    const Mesh& m = *r->mesh;
    a->evaluate(0.5f);  // the first state does not advance (speed 0): the bind pose
    expectNear(skinned(m, r->boneMatrices(), 1), Vec3(0.0f, 2.0f, 0.0f));
    a->setBool("go", true);
    a->evaluate(0.5f);  // the transition takes no time: half of "Bend"
    EXPECT_EQ(a->graph().state(), 1);
    const std::vector<Mat4>& bones = r->boneMatrices();
    const float h = std::sqrt(0.5f);
    expectNear(skinned(m, bones, 0), Vec3(0.0f));
    expectNear(skinned(m, bones, 1), Vec3(h, 1.0f + h, 0.0f));  // the tip turned 45 degrees toward +x
    // Half on each joint: the middle of where each would put it.
    const Vec3 onBone =
        Vec3(0.0f, 1.0f, 0.0f) + glm::angleAxis(glm::radians(-45.0f), Vec3(0, 0, 1)) * Vec3(-1, 0, 0);
    expectNear(skinned(m, bones, 2), (Vec3(-1.0f, 1.0f, 0.0f) + onBone) * 0.5f);
}

TEST(SkinnedAnimation, ClipsThatCannotBePlayedAreRefused) {
    RenderWorld w;
    try {
        AnimatorController::fromJson(Json::parse(R"({ "avatar": "models/cubic.gltf",
            "states": [ { "name": "A", "motions": [ { "clip": "Bend" } ] } ] })"),
                                     "animators/cubic.json", *w.world.service<ContentPaths>());
        FAIL() << "a cubic spline clip was read";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("CUBICSPLINE interpolation is not played"), std::string::npos)
            << e.what();
    }
    try {
        AnimatorController::fromJson(Json::parse(R"({ "avatar": "models/two-joints.gltf",
            "states": [ { "name": "A", "motions": [ { "clip": "Walk" } ] } ] })"),
                                     "animators/x.json", *w.world.service<ContentPaths>());
        FAIL() << "a missing clip was taken";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("states[0].motions[0].clip: no animation 'Walk'"),
                  std::string::npos)
            << e.what();
    }
}
