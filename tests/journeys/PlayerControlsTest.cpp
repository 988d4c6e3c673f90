#include <gtest/gtest.h>

#include "app/Startup.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Euler.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "journeys/PlayerControls.h"

namespace {

// A walker standing on a floor: the character controller 2 high, the camera 0.7 above its middle.
struct Walker {
    std::unique_ptr<World> owned = startWorld();
    World& world = *owned;
    Scene& scene = world.scenes().createScene("walk");
    SceneObject* player = scene.createObject("Player");
    SceneObject* camera = scene.createObject("Camera", &player->transform());
    PlayerControls* controls = nullptr;
    Input& input = *world.service<Input>();
    float dt = 1.0f / 72.0f;

    Walker() {
        SceneObject* floor = scene.createObject("Floor");
        floor->transform().setPosition(Vec3(0, -0.5f, 0));
        floor->addComponent<BoxCollider>()->size = Vec3(40, 1, 40);
        player->transform().setPosition(Vec3(0, 1.05f, 0));
        player->addComponent<CharacterController>();
        camera->transform().setLocalPosition(Vec3(0, 0.7f, 0));
        camera->addComponent<Camera>();
        controls = player->addComponent<PlayerControls>();
        world.runFrames(30);  // settled on the floor
    }
    float pitch() const {
        const float x = camera->transform().localEulerAngles().x;
        return x > 180.0f ? x - 360.0f : x;
    }
};

TEST(PlayerControls, StandsStillAndJumps) {
    Walker w;
    EXPECT_NEAR(w.controls->velocity().y, -20.0f * w.dt, 1e-5f);  // reset every grounded frame
    const float y = w.player->transform().position().y;
    w.world.runFrames(10);
    EXPECT_NEAR(w.player->transform().position().y, y, 1e-3f);
    w.input.setButton(Input::kJump, true);
    w.world.step();
    EXPECT_NEAR(w.controls->velocity().y, 8.0f - 20.0f * w.dt, 1e-5f);
    w.world.runFrames(5);
    EXPECT_NEAR(w.controls->velocity().y, 8.0f - 6 * 20.0f * w.dt, 1e-4f);  // in the air: falling back
    EXPECT_GT(w.player->transform().position().y, y + 0.3f);
    // Steering in the air at full speed.
    w.input.setAxis(Input::kHorizontal, 1.0f);
    w.world.step();
    EXPECT_NEAR(w.controls->velocity().x, 6.0f, 1e-5f);
    // Held on landing, it jumps again at once.
    w.input.setAxis(Input::kHorizontal, 0.0f);
    float highest = 0.0f;
    for (int i = 0; i < 120; ++i) {
        w.world.step();
        highest = std::max(highest, w.controls->velocity().y);
    }
    EXPECT_NEAR(highest, 8.0f - 20.0f * w.dt, 1e-5f);
}

TEST(PlayerControls, WalksAlongItsOwnHeading) {
    Walker w;
    w.input.setAxis(Input::kMouseX, 112.5f);  // 90 degrees in one frame
    w.world.step();
    w.input.setAxis(Input::kMouseX, 0.0f);
    EXPECT_NEAR(w.player->transform().forward().x, 1.0f, 1e-5f);
    w.input.setAxis(Input::kVertical, 1.0f);
    const Vec3 from = w.player->transform().position();
    w.world.runFrames(72);
    const Vec3 walked = w.player->transform().position() - from;
    EXPECT_NEAR(walked.x, 6.0f, 0.1f);
    EXPECT_NEAR(walked.z, 0.0f, 1e-3f);
}

TEST(PlayerControls, TheTiltStopsAtTheVertical) {
    Walker w;
    w.input.setAxis(Input::kMouseY, 25.0f);  // 20 degrees up a frame
    w.world.runFrames(4);
    EXPECT_NEAR(w.pitch(), -80.0f, 1e-3f);
    w.world.step();  // would pass straight up: undone
    EXPECT_NEAR(w.pitch(), -80.0f, 1e-3f);
    w.input.setAxis(Input::kMouseY, -25.0f);
    w.world.runFrames(8);
    EXPECT_NEAR(w.pitch(), 80.0f, 1e-3f);
    EXPECT_NEAR(w.camera->transform().localEulerAngles().y, 0.0f, 1e-3f);
}

TEST(PlayerControls, ACameraWithAYawOfItsOwnCannotTilt) {
    Walker w;
    w.camera->transform().setLocalRotation(fromEuler(Vec3(0, 10, 0)));
    const Quat before = w.camera->transform().localRotation();
    w.input.setAxis(Input::kMouseY, 5.0f);
    w.world.runFrames(3);
    const Quat after = w.camera->transform().localRotation();
    EXPECT_NEAR(std::abs(glm::dot(before, after)), 1.0f, 1e-6f);
}

}  // namespace
