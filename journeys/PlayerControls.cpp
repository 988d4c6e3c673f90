#include "journeys/PlayerControls.h"

#include <cmath>

#include "engine/core/Logger.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"

namespace {
// Whether an Euler angle read back in [0, 360) is 0, within the rounding of the decomposition.
bool isZeroAngle(float degrees) {
    constexpr float kTolerance = 0.01f;
    return degrees < kTolerance || degrees > 360.0f - kTolerance;
}
}  // namespace

void PlayerControls::start() {
    controller = getComponent<CharacterController>();
    if (Camera* camera = getComponentInChildren<Camera>()) playerCamera = &camera->transform();
    if (!controller) log().error("PlayerControls: no CharacterController on " + gameObject().name());
    if (!playerCamera) log().error("PlayerControls: no camera on " + gameObject().name() + " or below it");
}

void PlayerControls::update() {
    const Input* input = world().service<Input>();
    if (!input || !controller) return;
    transform().rotate(Vec3(0.0f, input->getAxis(Input::kMouseX) * rotateSpeed, 0.0f));
    if (playerCamera) {
        const float tilt = input->getAxis(Input::kMouseY) * rotateSpeed;
        playerCamera->rotate(Vec3(-tilt, 0.0f, 0.0f));
        if (!isZeroAngle(playerCamera->localEulerAngles().y)) playerCamera->rotate(Vec3(tilt, 0.0f, 0.0f));
    }
    const Vec3 local(input->getAxis(Input::kHorizontal) * speed, moveDirection.y,
                     input->getAxis(Input::kVertical) * speed);
    moveDirection = transform().transformDirection(local);
    if (controller->isGrounded()) moveDirection.y = input->getButton(Input::kJump) ? jumpSpeed : 0.0f;
    const float dt = time().deltaTime();
    moveDirection.y -= gravity * dt;
    controller->move(moveDirection * dt);
}
