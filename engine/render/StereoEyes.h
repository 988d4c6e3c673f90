#pragma once

#include <array>

#include "engine/render/EyeView.h"

class Camera;
class EyeViewSource;
class World;

// Gives every stereo camera its two eyes for the frame, at the start of the render phase (before any
// camera's beforeRender): each eye's view matrix (world to eye) and projection matrix, kept on the
// camera (Camera::stereoViewMatrix, Camera::stereoProjectionMatrix). The renderer draws each eye with
// them and components read them, so everything that needs an eye sees the same values. The eyes come
// from the display's EyeViewSource when one is set and answers, else from the simulated head.
class StereoEyes {
public:
    explicit StereoEyes(World& world);

    // The display's source of eye views, or nullptr for the simulated head. Not owned.
    void setSource(EyeViewSource* source) { source_ = source; }
    EyeViewSource* source() const { return source_; }

    // Places the camera's eyes from views relative to its object. The view matrices follow the OpenGL
    // convention (the eye looks down its −z); the projections map to OpenGL's clip space.
    static void place(Camera& camera, const std::array<EyeView, 2>& eyes);
    // Sets the eyes of every enabled stereo camera of the live scene for this frame.
    void update();

private:
    World& world_;
    EyeViewSource* source_ = nullptr;
};
