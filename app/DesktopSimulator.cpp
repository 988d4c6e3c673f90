#include "app/DesktopSimulator.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Euler.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/xr/StereoDisplay.h"

namespace {
constexpr float kMouseDegrees = 0.15f;  // head turn per pixel of mouse motion
constexpr float kHandSpeed = 0.8f;      // metres per second while a raise or lower key is held
constexpr float kHandRest = -0.6f;      // hands' rest height below the head
constexpr float kHandReach = 0.3f;      // how far in front of the head
constexpr float kMouseAxis = 0.25f;     // polled "Mouse X" / "Mouse Y" per pixel of mouse motion
constexpr float kRollLimit = 30.0f;     // degrees the roll keys tilt the head to
constexpr float kRollSpeed = 90.0f;     // degrees per second while the head tilts or comes back level

// The polled mouse button of an SDL button, or -1.
int mouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Whether a walker's body (a character controller above the head) turns and carries the head.
bool carriedByWalker(const Transform& head) {
    for (const Transform* t = &head; t; t = t->parent())
        if (t->gameObject().getComponent<CharacterController>()) return true;
    return false;
}
}  // namespace

const char* DesktopSimulator::keys() {
    return "  mouse         turn the head (click the window to capture the mouse)\n"
           "  W / S         raise / lower both hands (raised above the head they come together)\n"
           "  Q / A         raise / lower the left hand\n"
           "  E / D         raise / lower the right hand\n"
           "  Z (hold)      aim the left hand where you look\n"
           "  C (hold)      aim the right hand where you look\n"
           "  X             aim both hands straight ahead again\n"
           "  G             point the gaze or take it away (the reticle shows it)\n"
           "  , / . (hold)  tilt the head to the left / right (level again when let go)\n"
           "  arrow keys    the \"Horizontal\" and \"Vertical\" axes (walking)\n"
           "  Space         the \"Jump\" button\n"
           "  mouse buttons the mouse buttons 0 (left) and 1 (right), once the mouse is captured\n"
           "  F12           write a snapshot of both eyes (a PNG) into the current folder\n"
           "  Escape        quit\n";
}

DesktopSimulator::DesktopSimulator(World& world) : world_(world) {
    // The hook keeps this pointer, so the simulator must stay at its address for as long as the
    // world runs frames.
    world.addFrameHook(FramePhase::Input, HookOrder::Tracking, [this](float dt) { frame(dt); });
}

void DesktopSimulator::findRig(Scene& scene) {
    scene_ = &scene;
    Camera* cam = Camera::main(world_);
    head_ = cam ? &cam->transform() : nullptr;
    walker_ = head_ && carriedByWalker(*head_);
    roll_ = 0.0f;
    if (head_) {
        Vec3 e = head_->localEulerAngles();
        yaw_ = e.y;
        pitch_ = e.x > 180.0f ? e.x - 360.0f : e.x;
    }
    auto hand = [&](const char* name) {
        SceneObject* o = scene.find(name);
        return o ? &o->transform() : nullptr;
    };
    left_ = Hand{hand("LeftHand")};
    right_ = Hand{hand("RightHand")};
}

void DesktopSimulator::place(Hand& hand, float side, bool aiming) {
    if (!hand.transform || !head_) return;
    if (aiming) {
        hand.pitch = pitch_;
        // Yaw counts from the head's heading, so 0 means where the head faces. The pitch is copied
        // and stays after the key is released, until X clears it.
        hand.yaw = 0.0f;
    }
    const Quat heading = fromEuler(Vec3(0.0f, yaw_, 0.0f));
    // Hands raised above the head come together, as arms do.
    const float above = kHandRest + hand.height;
    // With height 0.8 the hand is 0.2 above the head, so it sits 0.25 - 0.2 * 0.5 = 0.15 to the
    // side. At or below head height this is 0.25, and from 0.4 above it is 0.05.
    const float spread = 0.25f - 0.2f * std::clamp(above / 0.4f, 0.0f, 1.0f);
    const Vec3 at = head_->position() + heading * Vec3(side * spread, above, kHandReach);
    hand.transform->setPositionAndRotation(at, fromEuler(Vec3(hand.pitch, yaw_ + hand.yaw, 0.0f)));
}

void DesktopSimulator::frame(float dt) {
    Input* input = world_.service<Input>();
    SDL_Event e;
    float dx = 0.0f, dy = 0.0f;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quit_ = true;
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            switch (e.key.keysym.sym) {
                case SDLK_ESCAPE:
                    quit_ = true;
                    break;
                case SDLK_g:
                    gaze_ = !gaze_;
                    break;
                case SDLK_F12:
                    snapshot_ = true;
                    break;
                case SDLK_x:
                    left_.pitch = right_.pitch = left_.yaw = right_.yaw = 0.0f;
                    break;
                default:
                    break;
            }
        }
        if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && !e.key.repeat &&
            e.key.keysym.scancode == SDL_SCANCODE_SPACE && input)
            input->setButton(Input::kJump, e.type == SDL_KEYDOWN);
        if (e.type == SDL_MOUSEBUTTONDOWN && !relative_) {
            // The first click captures the mouse; the clicks after it are the scene's.
            relative_ = SDL_SetRelativeMouseMode(SDL_TRUE) == 0;
        } else if ((e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) && input) {
            input->setMouseButton(mouseButton(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
        }
        if (e.type == SDL_MOUSEMOTION && relative_) {
            dx += static_cast<float>(e.motion.xrel);
            dy += static_cast<float>(e.motion.yrel);
        }
    }
    const Uint8* k = SDL_GetKeyboardState(nullptr);
    if (input) {
        input->setAxis(Input::kMouseX, dx * kMouseAxis);
        input->setAxis(Input::kMouseY, -dy * kMouseAxis);
        input->setAxis(Input::kHorizontal,
                       float(k[SDL_SCANCODE_RIGHT] != 0) - float(k[SDL_SCANCODE_LEFT] != 0));
        input->setAxis(Input::kVertical, float(k[SDL_SCANCODE_UP] != 0) - float(k[SDL_SCANCODE_DOWN] != 0));
    }
    Scene* scene = world_.scenes().activeScene();
    if (!scene) return;
    if (scene != scene_) findRig(*scene);
    // A headset moves the head and hands itself.
    const StereoDisplay* display = world_.service<StereoDisplay>();
    if (!head_ || (display && display->tracksHead())) return;

    // The head turns and tilts in its parent's frame, wherever its parent carries it (a flying body, a
    // moving flyer). A walker's body turns the head itself, by the polled mouse axes.
    if (!walker_) {
        yaw_ += dx * kMouseDegrees;
        pitch_ = std::clamp(pitch_ + dy * kMouseDegrees, -89.0f, 89.0f);
        const float target =
            (k[SDL_SCANCODE_COMMA] ? kRollLimit : 0.0f) - (k[SDL_SCANCODE_PERIOD] ? kRollLimit : 0.0f);
        const float turn = kRollSpeed * dt;
        roll_ = std::clamp(target, roll_ - turn, roll_ + turn);
        head_->setLocalRotation(fromEuler(Vec3(pitch_, yaw_, roll_)));
    }

    const float step = kHandSpeed * dt;
    auto move = [&](Hand& h, SDL_Scancode up, SDL_Scancode down) {
        float d = (k[up] || k[SDL_SCANCODE_W] ? step : 0.0f) - (k[down] || k[SDL_SCANCODE_S] ? step : 0.0f);
        h.height = std::clamp(h.height + d, -0.4f, 1.4f);
    };
    move(left_, SDL_SCANCODE_Q, SDL_SCANCODE_A);
    move(right_, SDL_SCANCODE_E, SDL_SCANCODE_D);
    place(left_, -1.0f, k[SDL_SCANCODE_Z] != 0);
    place(right_, 1.0f, k[SDL_SCANCODE_C] != 0);
}
