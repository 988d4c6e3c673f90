#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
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
    int cullingMask = -1;  // bits of the layers whose renderers it draws (-1: all)

    static void describe(TypeBuilder<Camera>& t) {
        t.field("stereo", &Camera::stereo)
            .field("fieldOfView", &Camera::fieldOfView)
            .field("nearClipPlane", &Camera::nearClipPlane)
            .field("farClipPlane", &Camera::farClipPlane)
            .field("renderPostProcessing", &Camera::renderPostProcessing)
            .field("targetTexture", &Camera::targetTexture)
            .field("cullingMask", &Camera::cullingMask);
    }

    Enrolment* enrolment() const override { return world().service<Cameras>(); }

    // The main camera of the world's live scene, or nullptr.
    static Camera* main(const World& world) {
        Cameras* cameras = world.service<Cameras>();
        return cameras ? cameras->main() : nullptr;
    }
};
