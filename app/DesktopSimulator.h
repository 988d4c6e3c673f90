#pragma once

#include <string>
#include <utility>

#include "engine/math/MathTypes.h"

class Scene;
class Transform;
class World;

// The head and hands on a desktop, from the keyboard and mouse of the play window (SDL2 events, read in
// the input step of each frame): the mouse turns the head (the main camera) in its parent's frame, so a
// head that a moving body carries keeps the body's motion; keys tilt the head to either side, raise, lower
// and aim each hand (the objects named "LeftHand" and "RightHand"), a key points the gaze, Escape or
// closing the window quits, F12 asks for a snapshot. The hands stay in front of the head's heading at their
// height. The mouse, the arrow keys, Space and the mouse buttons also feed the polled input; a head under a
// walker's character controller is left to the walker, which turns it by the polled mouse. While a headset tracks the head and hands, only
// the gaze, snapshot and quit keys count.
class DesktopSimulator {
public:
    static const char* keys();  // the key list shown by --help

    explicit DesktopSimulator(World& world);

    bool quitRequested() const { return quit_; }
    // Whether the gaze is pointing (the key toggles it); the reticle shows it.
    bool gazePointing() const { return gaze_; }
    // Whether F12 asked for a snapshot since the last call.
    bool takeSnapshotRequest() { return std::exchange(snapshot_, false); }

private:
    struct Hand {
        Transform* transform = nullptr;
        float height = 0.0f;  // above the rest height, metres
        float pitch = 0.0f;   // aim, degrees (negative: up)
        float yaw = 0.0f;     // aim, degrees from the head's heading
    };

    void frame(float dt);
    void findRig(Scene& scene);
    void place(Hand& hand, float side, bool aiming);

    World& world_;
    Scene* scene_ = nullptr;
    Transform* head_ = nullptr;
    bool walker_ = false;
    float yaw_ = 0.0f, pitch_ = 0.0f, roll_ = 0.0f;
    Hand left_, right_;
    bool quit_ = false;
    bool gaze_ = true;
    bool snapshot_ = false;
    bool relative_ = false;
};
