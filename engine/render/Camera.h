#pragma once

#include <cmath>
#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Format.h"
#include "engine/core/World.h"
#include "engine/render/Cameras.h"
#include "engine/render/RenderTexture.h"

// A view into the scene along its object's +z axis. A stereo camera stands for the head: the renderer
// draws it once per eye. The main camera is the one whose active object is tagged "MainCamera". A camera
// with a target texture draws into that texture (each frame, before the cameras of the screen).
class Camera : public Behaviour {
public:
    bool stereo = false;
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool renderPostProcessing = false;
    Ref<RenderTexture> targetTexture;

    static void describe(TypeBuilder<Camera>& t) {
        t.field("stereo", &Camera::stereo)
            .field("fieldOfView", &Camera::fieldOfView)
            .field("nearClipPlane", &Camera::nearClipPlane)
            .field("farClipPlane", &Camera::farClipPlane)
            .field("renderPostProcessing", &Camera::renderPostProcessing)
            .field("targetTexture", &Camera::targetTexture)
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

    Enrolment* enrolment() const override { return world().service<Cameras>(); }

    // The main camera of the world's live scene, or nullptr.
    static Camera* main(const World& world) {
        Cameras* cameras = world.service<Cameras>();
        return cameras ? cameras->main() : nullptr;
    }
};
