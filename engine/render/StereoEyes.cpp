#include "engine/render/StereoEyes.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Cameras.h"
#include "engine/render/EyeViewSource.h"
#include "engine/render/RenderService.h"

StereoEyes::StereoEyes(World& world) : world_(world) {
    world.addFrameHook(FramePhase::Render, HookOrder::Eyes, [this](float) { update(); });
}

void StereoEyes::place(Camera& camera, const std::array<EyeView, 2>& eyes) {
    const Transform& t = camera.transform();
    const float nearPlane = std::max(camera.nearClipPlane, 1e-4f);
    const float farPlane = std::max(camera.farClipPlane, nearPlane * 1.001f);
    const Mat4 flipZ = glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f));
    std::array<Mat4, 2> views;
    std::array<Mat4, 2> projections;
    for (int eye = 0; eye < 2; ++eye) {
        const EyeView& e = eyes[eye];
        const Mat4 eyeToWorld = glm::translate(Mat4(1.0f), t.position() + t.rotation() * e.position) *
                                glm::mat4_cast(t.rotation() * e.rotation);
        views[eye] = flipZ * glm::inverse(eyeToWorld);
        projections[eye] = glm::frustum(-e.tanLeft * nearPlane, e.tanRight * nearPlane,
                                        -e.tanDown * nearPlane, e.tanUp * nearPlane, nearPlane, farPlane);
    }
    camera.setStereoMatrices(views, projections);
}

void StereoEyes::update() {
    Cameras* cameras = world_.service<Cameras>();
    if (!cameras) return;
    const RenderService* render = world_.service<RenderService>();
    const float aspect =
        render && render->screenHeight() > 0
            ? static_cast<float>(render->screenWidth()) * 0.5f / static_cast<float>(render->screenHeight())
            : 1.0f;
    cameras->list().forEach([&](Camera& camera) {
        if (!camera.stereoEnabled()) return;
        std::array<EyeView, 2> eyes;
        if (!source_ || !source_->eyeViews(camera, eyes))
            eyes = {EyeView::simulated(0, camera.fieldOfView, aspect),
                    EyeView::simulated(1, camera.fieldOfView, aspect)};
        place(camera, eyes);
    });
}
