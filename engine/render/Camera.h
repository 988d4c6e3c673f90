#pragma once

#include <array>
#include <cmath>
#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Format.h"
#include "engine/core/World.h"
#include "engine/math/MathTypes.h"
#include "engine/render/Cameras.h"
#include "engine/render/RenderTexture.h"

// A view into the scene along its object's +z axis. A stereo camera stands for the head: the renderer
// draws it once per eye. The main camera is the one whose active object is tagged "MainCamera". A camera
// with a target texture draws into that texture (each frame, before the cameras of the screen). A camera
// renders in stereo when it is a stereo camera drawing to the screen; its two eyes for the frame (index 0
// the left eye, 1 the right) are set at the start of the render phase (StereoEyes), from the display's
// views or the simulated head, and both the renderer and the components read them here.
class Camera : public Behaviour {
public:
    bool stereo = false;
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool renderPostProcessing = false;
    Ref<RenderTexture> targetTexture;
    int cullingMask = -1;  // bits of the layers whose renderers it draws (-1: all)

    static void describe(TypeBuilder<Camera>& t) {
        t.field("stereo", &Camera::stereo)
            .field("fieldOfView", &Camera::fieldOfView)
            .field("nearClipPlane", &Camera::nearClipPlane)
            .field("farClipPlane", &Camera::farClipPlane)
            .field("renderPostProcessing", &Camera::renderPostProcessing)
            .field("targetTexture", &Camera::targetTexture)
            .field("cullingMask", &Camera::cullingMask)
            .check("fieldOfView",
                   [](const Camera& c) {
                       return c.fieldOfView > 0.0f && c.fieldOfView < 180.0f
                                  ? std::string()
                                  : "expected an angle above 0 and below 180 degrees, got " +
                                        formatFloat(c.fieldOfView);
                   })
            .check("nearClipPlane",
                   [](const Camera& c) {
                       return c.nearClipPlane > 0.0f
                                  ? std::string()
                                  : "expected a distance above 0, got " + formatFloat(c.nearClipPlane);
                   })
            .check("farClipPlane", [](const Camera& c) {
                return c.farClipPlane > c.nearClipPlane && std::isfinite(c.farClipPlane)
                           ? std::string()
                           : "expected a distance beyond the near plane (" + formatFloat(c.nearClipPlane) +
                                 "), got " + formatFloat(c.farClipPlane);
            });
    }

    // Whether the camera renders in stereo: a stereo camera without a target texture.
    bool stereoEnabled() const { return stereo && !targetTexture; }
    // This frame's eye (0 left, 1 right): world to eye in the OpenGL convention (the eye looks down its
    // −z), and its projection to OpenGL's clip space. Identity until the eyes are first set; a camera that
    // stops rendering in stereo keeps the last ones.
    const Mat4& stereoViewMatrix(int eye) const { return stereoView_[eye == 1 ? 1 : 0]; }
    const Mat4& stereoProjectionMatrix(int eye) const { return stereoProjection_[eye == 1 ? 1 : 0]; }
    void setStereoMatrices(const std::array<Mat4, 2>& views, const std::array<Mat4, 2>& projections) {
        stereoView_ = views;
        stereoProjection_ = projections;
    }

    Enrolment* enrolment() const override { return world().service<Cameras>(); }

    // The main camera of the world's live scene, or nullptr.
    static Camera* main(const World& world) {
        Cameras* cameras = world.service<Cameras>();
        return cameras ? cameras->main() : nullptr;
    }

private:
    std::array<Mat4, 2> stereoView_{Mat4(1.0f), Mat4(1.0f)};
    std::array<Mat4, 2> stereoProjection_{Mat4(1.0f), Mat4(1.0f)};
};
