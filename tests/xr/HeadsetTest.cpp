#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/Startup.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Logger.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/xr/DisplayLoaders.h"
#include "engine/xr/StereoDisplay.h"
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
        world->scenes().setActiveScene(SceneLoader(*world).loadText(scene, "scenes/headset.json"));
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

}  // namespace
