#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/SessionRunner.h"
#include "app/Startup.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Logger.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/xr/DisplayLoaders.h"
#include "engine/xr/StereoDisplay.h"
#include "practices/LaserStart.h"
#include "tests/xr/StandInRuntime.h"

namespace {

// A small room seen by a stereo head, with both hands and the display started by the scene.
const char* kRoom = R"({
  "objects": [
    { "name": "Main Camera", "tag": "MainCamera", "position": [0, 1.6, 0],
      "components": [ { "type": "Camera", "stereo": true, "fieldOfView": 70, "nearClipPlane": 0.05 } ] },
    { "name": "Display", "components": [ { "type": "DisableLogs" }, { "type": "XRConfigurator" } ] },
    { "name": "LeftHand", "position": [-0.25, 1.0, 0.3] },
    { "name": "RightHand", "position": [0.25, 1.0, 0.3] }
  ]
})";

// A run with the real display loaders of the project (OpenXR, then the stereo simulator) and the OpenGL
// renderer offscreen, against the stand-in runtime.
struct Headset {
    MemoryLogSink log;
    std::unique_ptr<World> world;

    // With a scene text, that scene is the live one.
    explicit Headset(const char* scene = kRoom) {
        ::setenv("XR_RUNTIME_JSON", STANDIN_MANIFEST, 1);
        standin_reset();
        StartOptions start;
        start.backends.renderer = Backend::Real;
        start.backends.display = Backend::Real;
        start.render.eyeWidth = 160;
        start.render.eyeHeight = 120;
        world = startWorld(std::move(start));
        // Every line, also those written once the scene's DisableLogs has switched the log off.
        world->log().addObserver(&log);
        if (scene) world->scenes().setActiveScene(SceneLoader(*world).loadText(scene, "scenes/headset.json"));
    }
    ~Headset() {
        world->scenes().unload();
        world->log().removeObserver(&log);
        world.reset();
        ::unsetenv("XR_RUNTIME_JSON");
    }
    StereoDisplay& display() { return *world->service<StereoDisplay>(); }
    Transform& object(const char* name) { return world->scenes().activeScene()->find(name)->transform(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world->step();
    }
};

void expectNear(Vec3 seen, Vec3 expected, const char* what) {
    EXPECT_NEAR(seen.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(seen.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(seen.z, expected.z, 1e-3f) << what;
}

TEST(Headset, TheSceneStartsASessionOnTheRenderersContext) {
    Headset h;
    h.frames(3);
    EXPECT_EQ(h.display().device(), "OpenXR");
    EXPECT_EQ(h.display().eyeTextureWidth(), STANDIN_EYE_WIDTH);
    EXPECT_EQ(h.display().eyeTextureHeight(), STANDIN_EYE_HEIGHT);
    EXPECT_EQ(h.display().stereoRenderingMode(), StereoRenderingMode::MultiPass);
    EXPECT_TRUE(h.display().tracksHead());
    EXPECT_EQ(standin_binding(), 2);        // offscreen the context is EGL's
    EXPECT_EQ(standin_session_state(), 5);  // XR_SESSION_STATE_FOCUSED
    EXPECT_EQ(standin_frames_waited(), 3);
    EXPECT_STREQ(standin_last_error(), "");
    EXPECT_TRUE(h.log.contains("Current Stereo Rendering Mode: MultiPass"));
}

TEST(Headset, TheScriptedHeadAndHandsMoveTheCameraAndTheHands) {
    Headset h;
    const float ahead[4] = {0, 0, 0, 1};
    // A quarter turn to the left about +y, in OpenXR's axes.
    const float left[4] = {0, std::sin(0.25f * 3.14159265f), 0, std::cos(0.25f * 3.14159265f)};
    const float head0[3] = {0.0f, 1.6f, 0.0f}, head1[3] = {0.1f, 1.7f, -0.2f};
    standin_set_pose(STANDIN_HEAD, 0.0, head0, ahead);
    standin_set_pose(STANDIN_HEAD, 1.0, head1, left);
    const float grip[3] = {-0.3f, 1.4f, -0.5f};
    standin_set_pose(STANDIN_LEFT_HAND, 0.0, grip, left);
    h.frames(1);  // the first frame is at the script's time 0
    Transform& camera = h.object("Main Camera");
    expectNear(camera.forward(), Vec3(0, 0, 1), "the head looks ahead at first");
    h.frames(80);
    expectNear(camera.position(), Vec3(0.1f, 1.7f, 0.2f), "head position, z mirrored");
    expectNear(camera.forward(), Vec3(-1, 0, 0), "the head turned to the left");
    expectNear(h.object("LeftHand").position(), Vec3(-0.3f, 1.4f, 0.5f), "left grip");
    expectNear(h.object("LeftHand").forward(), Vec3(-1, 0, 0), "left grip turned");
    // The right grip has no script: it rests where the runtime puts it.
    expectNear(h.object("RightHand").position(), Vec3(0.2f, 1.2f, 0.3f), "right grip at rest");
    EXPECT_STREQ(standin_last_error(), "");
}

TEST(Headset, TheHandsBeamFollowsItsController) {
    Headset h(nullptr);
    h.world->scenes().setActiveScene(SceneLoader(*h.world).loadFile("scenes/portal.json"));
    // The right controller held up, pointing at the ceiling (-z turned to +y about x), then moved.
    const float up[4] = {std::sin(0.25f * 3.14159265f), 0, 0, std::cos(0.25f * 3.14159265f)};
    const float at0[3] = {0.3f, 1.3f, -0.2f}, at1[3] = {-0.1f, 1.3f, -0.4f};
    standin_set_pose(STANDIN_RIGHT_HAND, 0.0, at0, up);
    standin_set_pose(STANDIN_RIGHT_HAND, 0.5, at0, up);
    standin_set_pose(STANDIN_RIGHT_HAND, 1.0, at1, up);
    auto beam = [&] {
        auto* spawner = h.object("RightHand").gameObject().getComponent<LaserStart>();
        SceneObject* made = spawner ? spawner->instance() : nullptr;
        return made ? made->getComponentInChildren<LineRenderer>() : nullptr;
    };
    h.frames(20);
    ASSERT_NE(beam(), nullptr);
    ASSERT_EQ(beam()->positions.size(), 2u);
    expectNear(beam()->positions[0], Vec3(0.3f, 1.36f, 0.2f), "the beam leaves the fire point");
    EXPECT_NEAR(beam()->positions[1].x, 0.3f, 1e-3f);
    EXPECT_GT(beam()->positions[1].y, 2.0f) << "it reaches up to the ceiling";
    h.frames(60);
    expectNear(beam()->positions[0], Vec3(-0.1f, 1.36f, 0.4f), "the beam moved with the hand");
    EXPECT_NEAR(beam()->positions[1].z, 0.4f, 1e-3f);
}

TEST(Headset, StoppingAndExitingEndTheRunCleanly) {
    Headset h;
    h.frames(2);
    standin_request_exit();
    h.frames(1);
    EXPECT_TRUE(h.world->quitRequested());
    EXPECT_EQ(standin_session_state(), 0);  // the session was ended and destroyed
    EXPECT_STREQ(standin_last_error(), "");
    h.world->scenes().unload();  // the display stops with the scene
    EXPECT_FALSE(h.display().enabled());
}

TEST(Headset, ALostSessionHandsTheDisplayToTheSimulatorWithOneLine) {
    Headset h;
    h.frames(2);
    standin_lose_session();
    h.frames(3);
    EXPECT_EQ(h.display().device(), "MockHMD");
    EXPECT_FALSE(h.display().tracksHead());
    EXPECT_FALSE(h.world->quitRequested());
    EXPECT_EQ(h.log.count("takes over"), 1);
    EXPECT_TRUE(h.log.contains("display loader OpenXR: the OpenXR session was lost; MockHMD takes over"));
    const int waited = standin_frames_waited();
    h.frames(2);
    EXPECT_EQ(standin_frames_waited(), waited);  // no more frames go to the lost session
}

// A small bright cube ahead of the head and 0.3 m to its left.
const char* kCubeRoom = R"({
  "objects": [
    { "name": "Main Camera", "tag": "MainCamera", "position": [0, 1.6, 0],
      "components": [ { "type": "Camera", "stereo": true, "fieldOfView": 70, "nearClipPlane": 0.05 } ] },
    { "name": "Display", "components": [ { "type": "DisableLogs" }, { "type": "XRConfigurator" } ] },
    { "name": "Cube", "position": [-0.3, 1.6, 1.0], "scale": [0.1, 0.1, 0.1],
      "components": [ { "type": "MeshRenderer", "mesh": "primitive:cube", "material": "materials/menu-item.json" } ] }
  ]
})";

// The centre of an eye's bright pixels, in pixels from the image's top left corner.
bool brightCentre(int eye, float& x, float& y, int& width, int& height) {
    if (!standin_frame(eye, &width, &height, nullptr, 0)) return false;
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    standin_frame(eye, &width, &height, rgba.data(), rgba.size());
    double sx = 0, sy = 0;
    int n = 0;
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
            if (rgba[(static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(col)) * 4] >
                80) {
                sx += col + 0.5;
                sy += row + 0.5;
                ++n;
            }
    if (n == 0) return false;
    x = static_cast<float>(sx / n);
    y = static_cast<float>(sy / n);
    return true;
}

// Where a point straight ahead at `tangent` to the side (negative: left) lands across an eye's image,
// from its field of view's left and right half-angles in degrees.
float acrossImage(float tangent, float leftDegrees, float rightDegrees, int width) {
    const float l = std::tan(glm::radians(leftDegrees)), r = std::tan(glm::radians(rightDegrees));
    return (l + tangent) / (l + r) * static_cast<float>(width);
}

TEST(Headset, BothEyesReachTheHeadsetAtItsSizeShowingTheSceneFromTheHead) {
    Headset h(kCubeRoom);
    // The gaze reticle would sit among the pixels read.
    dynamic_cast<GlRenderer&>(*h.world->service<RenderService>()).setReticleShown(false);
    h.frames(3);
    EXPECT_EQ(standin_frames_submitted(), 3);
    EXPECT_STREQ(standin_last_error(), "");
    float x[2], y[2];
    int w = 0, ht = 0;
    for (int eye = 0; eye < 2; ++eye) {
        ASSERT_TRUE(brightCentre(eye, x[eye], y[eye], w, ht)) << "eye " << eye;
        EXPECT_EQ(w, STANDIN_EYE_WIDTH);
        EXPECT_EQ(ht, STANDIN_EYE_HEIGHT);
        EXPECT_LT(x[eye], w * 0.5f) << "the cube is left of centre in eye " << eye;
    }
    // Each eye sees it from its own place (half the eye distance to its side) through its own field of
    // view: the outer side of each eye is the wider.
    const float half = STANDIN_IPD * 0.5f;
    EXPECT_NEAR(x[0], acrossImage(-0.3f + half, STANDIN_FOV_OUTER, STANDIN_FOV_INNER, w), 3.0f);
    EXPECT_NEAR(x[1], acrossImage(-0.3f - half, STANDIN_FOV_INNER, STANDIN_FOV_OUTER, w), 3.0f);
    const float up = std::tan(glm::radians(STANDIN_FOV_UP)), down = std::tan(glm::radians(STANDIN_FOV_DOWN));
    EXPECT_NEAR(y[0], up / (up + down) * static_cast<float>(ht), 3.0f);
    // The layer names the poses the eyes were drawn from.
    float pose[7], fov[4];
    ASSERT_TRUE(standin_frame_view(1, pose, fov));
    EXPECT_NEAR(pose[0], half, 1e-4f);
    EXPECT_NEAR(pose[1], 1.6f, 1e-4f);
    EXPECT_NEAR(fov[1], std::tan(glm::radians(STANDIN_FOV_OUTER)), 1e-4f);
    // The camera's eyes for the components are the ones drawn.
    const Camera& camera = *Camera::main(*h.world);
    const Vec3 eyeAt = Vec3(glm::inverse(camera.stereoViewMatrix(0))[3]);
    expectNear(eyeAt, Vec3(-half, 1.6f, 0.0f), "left eye");
}

TEST(Headset, TheGazeReticleSitsWhereEachEyeLooksStraightAhead) {
    Headset h;  // an empty room: only the reticle is bright
    h.frames(2);
    float x[2], y[2];
    int w = 0, ht = 0;
    for (int eye = 0; eye < 2; ++eye)
        ASSERT_TRUE(brightCentre(eye, x[eye], y[eye], w, ht)) << "eye " << eye;
    EXPECT_NEAR(x[0], acrossImage(0.0f, STANDIN_FOV_OUTER, STANDIN_FOV_INNER, w), 1.5f);
    EXPECT_NEAR(x[1], acrossImage(0.0f, STANDIN_FOV_INNER, STANDIN_FOV_OUTER, w), 1.5f);
}

TEST(Headset, TheEyeTextureScaleSizesTheHeadsetsImages) {
    Headset h(kCubeRoom);
    h.frames(1);
    h.display().setEyeTextureResolutionScale(0.5f);
    h.frames(2);
    int w = 0, ht = 0;
    ASSERT_TRUE(standin_frame(0, &w, &ht, nullptr, 0));
    EXPECT_EQ(w, STANDIN_EYE_WIDTH / 2);
    EXPECT_EQ(ht, STANDIN_EYE_HEIGHT / 2);
    EXPECT_STREQ(standin_last_error(), "");
}

TEST(Headset, NothingReachesTheHeadsetWhileTheSessionIsNotRunning) {
    Headset h(kCubeRoom);
    h.frames(2);
    standin_request_exit();
    const int submitted = standin_frames_submitted();
    h.frames(2);
    EXPECT_EQ(standin_frames_submitted(), submitted);
    EXPECT_STREQ(standin_last_error(), "");
}

TEST(Headset, ASessionRunsThroughTheHeadsetWhenOneAnswers) {
    ::setenv("XR_RUNTIME_JSON", STANDIN_MANIFEST, 1);
    standin_reset();
    const auto file = std::filesystem::temp_directory_path() / "stillroom-headset-session.json";
    std::ofstream(file) << R"({ "scene": "scenes/orb.json", "fps": 72, "duration": 0.5,
                                "expect": [ { "log": "Current Stereo Rendering Mode: MultiPass", "count": 1 } ] })";
    std::ostringstream out, err;
    SessionRunner runner(STILLROOM_CONTENT_DIR, out, err);
    runner.setHeadset(true);
    EXPECT_EQ(runner.run(file.string()), 0) << out.str() << err.str();
    EXPECT_EQ(standin_frames_submitted(), 36);
    EXPECT_STREQ(standin_last_error(), "");
    std::filesystem::remove(file);
    ::unsetenv("XR_RUNTIME_JSON");
}

}  // namespace
