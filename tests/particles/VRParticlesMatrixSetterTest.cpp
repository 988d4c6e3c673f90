#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "../practices/PracticeWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/ShaderGlobals.h"
#include "particles/VRParticlesMatrixSetter.h"

namespace {

void expectNear(Vec4 got, Vec4 want) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-5f) << i;
}

struct Eyes : ::testing::Test {
    PracticeWorld w;
    ShaderGlobals& globals = *w.world.service<ShaderGlobals>();
    Vec4 at(const char* name, int eye) const { return globals.vectorArray(name)[static_cast<size_t>(eye)]; }
};

TEST_F(Eyes, AStereoCameraPublishesEachEyesMatricesPositionAndAxes) {
    SceneObject* head = w.object("Head");
    head->transform().setPosition(Vec3(0.0f, 1.6f, 2.0f));
    head->transform().setRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
    Camera* camera = head->addComponent<Camera>();
    camera->stereo = true;
    head->addComponent<VRParticlesMatrixSetter>();
    w.world.step();
    ASSERT_EQ(globals.matrixArray("_VRStereoMatrixP").size(), 2u);
    for (int eye = 0; eye < 2; ++eye) {
        EXPECT_EQ(globals.matrixArray("_VRStereoMatrixV")[eye], camera->stereoViewMatrix(eye));
        EXPECT_EQ(globals.matrixArray("_VRStereoMatrixP")[eye], camera->stereoProjectionMatrix(eye));
        // Facing +x: right is −z, up is +y, unit length; the eyes 64 mm apart along right.
        expectNear(at("_VRStereoRight", eye), Vec4(0, 0, -1, 0));
        expectNear(at("_VRStereoUp", eye), Vec4(0, 1, 0, 0));
        expectNear(at("_VRStereoEyePos", eye), Vec4(0, 1.6f, eye == 0 ? 2.032f : 1.968f, 1));
    }
}

// Sets its camera's eyes in the camera's beforeRender, after the eyes service's turn.
struct Override : Behaviour {
    std::array<Mat4, 2> views;
    void beforeRender(Camera& c) override { c.setStereoMatrices(views, {Mat4(1.0f), Mat4(1.0f)}); }
};

TEST_F(Eyes, AScaledViewGivesScaledAxesAndMonoPublishesNothing) {
    SceneObject* head = w.object("Head");
    Camera* camera = head->addComponent<Camera>();
    const Mat4 flipZ = glm::scale(Mat4(1.0f), Vec3(1, 1, -1));
    const Mat4 eyeToWorld = glm::scale(glm::translate(Mat4(1.0f), Vec3(1, 2, 3)), Vec3(2.0f));
    head->addComponent<Override>()->views = {flipZ * glm::inverse(eyeToWorld),
                                             flipZ * glm::inverse(eyeToWorld)};
    auto* setter = head->addComponent<VRParticlesMatrixSetter>();  // after the override in scene order
    EXPECT_EQ(setter->camera(), camera);
    w.world.step();
    EXPECT_TRUE(globals.vectorArray("_VRStereoRight").empty()) << "mono: nothing";
    camera->stereo = true;
    w.world.step();
    expectNear(at("_VRStereoRight", 0), Vec4(2, 0, 0, 0));
    expectNear(at("_VRStereoUp", 1), Vec4(0, 2, 0, 0));
    expectNear(at("_VRStereoEyePos", 0), Vec4(1, 2, 3, 1));
    // Back to mono: the arrays keep the last stereo frame's values.
    camera->stereo = false;
    head->getComponent<Override>()->views = {Mat4(1.0f), Mat4(1.0f)};
    w.world.step();
    expectNear(at("_VRStereoRight", 0), Vec4(2, 0, 0, 0));
}

TEST_F(Eyes, TheMainCameraServesASetterOnAnotherObjectAndNoCameraIsAnError) {
    w.object("Lonely")->addComponent<VRParticlesMatrixSetter>();
    EXPECT_EQ(w.logged.count("Camera not found. VRParticlesMatrixSetter requires a Camera component."), 1);
    w.world.step();
    EXPECT_TRUE(globals.matrixArray("_VRStereoMatrixP").empty());
    SceneObject* head = w.object("Head");
    head->setTag("MainCamera");
    Camera* main = head->addComponent<Camera>();
    main->stereo = true;
    auto* setter = w.object("Elsewhere")->addComponent<VRParticlesMatrixSetter>();
    EXPECT_EQ(setter->camera(), main);
    w.world.step();
    EXPECT_EQ(globals.matrixArray("_VRStereoMatrixV")[1], main->stereoViewMatrix(1));
}

}  // namespace
