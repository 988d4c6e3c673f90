#pragma once

#include <functional>

// The frame steps that services plug into (see World::step).
enum class FramePhase { Input, Physics, Animation, Render };

// Where a hook runs within its phase: lower numbers first, hooks of equal order in the order they were
// added. Services use these named places so that the order never depends on the order of installation.
namespace HookOrder {
// Input: polled input begins its frame (the last frame's presses end), the head and hands take this
// frame's poses (and the sources of polled input write it), then the microphone and other devices, then
// the gaze reticle casts from the new head pose.
inline constexpr int PolledInput = 50;
inline constexpr int Tracking = 100;
inline constexpr int Devices = 200;
inline constexpr int Gaze = 300;
// Physics, once per fixed step after every fixedUpdate: the simulation step, then the trigger moments.
inline constexpr int PhysicsStep = 100;
inline constexpr int Triggers = 200;
// Animation: animators evaluate, then the inverse-kinematics pass.
inline constexpr int Animators = 100;
inline constexpr int InverseKinematics = 200;
// Render: the stereo cameras take this frame's eyes, cameras draw (with their beforeRender /
// afterRender moments), then the frame is presented.
inline constexpr int Eyes = 50;
inline constexpr int Cameras = 100;
inline constexpr int Present = 200;
}  // namespace HookOrder

struct FrameHook {
    FramePhase phase;
    int order;
    std::function<void(float)> run;
};
