#include "journeys/Portal.h"

#include "engine/core/Logger.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderService.h"
#include "journeys/PortalMapping.h"

void Portal::start() {
    if (!Other || !Other->PortalView) {
        log().error("Portal " + gameObject().name() + ": needs its partner Other with a PortalView camera");
        return;
    }
    const RenderService* screen = world().service<RenderService>();
    const int w = screen ? screen->screenWidth() : 0, h = screen ? screen->screenHeight() : 0;
    texture_ = std::make_unique<RenderTexture>(w > 0 ? w : 1, h > 0 ? h : 1, 24);
    Other->PortalView->targetTexture = texture_.get();
    if (MeshRenderer* surface = getComponentInChildren<MeshRenderer>()) {
        if (Material* material = surface->sharedMaterial()) material->setTexture("_MainTex", texture_.get());
    } else {
        log().error("Portal " + gameObject().name() + ": no surface (a MeshRenderer) to show the view on");
    }
}

void Portal::update() {
    Camera* viewer = Camera::main(world());
    if (!Other || !PortalView || !viewer) return;
    const Transform& eye = viewer->transform();
    const Vec3 p = Other->transform().inverseTransformPoint(eye.position());
    Transform& view = PortalView->transform();
    view.setLocalPosition(PortalMapping::mirrored(p));
    view.setRotation(PortalMapping::rotation(Other->transform(), transform(), eye.rotation()));
    PortalView->nearClipPlane = glm::length(p);
}
