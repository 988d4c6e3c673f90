#include "engine/xr/GazeReticle.h"

#include "engine/core/RayQuery.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

GazeReticle::GazeReticle(World& world) : world_(world) {
    world.addFrameHook(FramePhase::Input, HookOrder::Gaze, [this](float) { cast(); });
    world.addDeactivationListener([this](SceneObject& root) { objectLeaving(root); });
}

void GazeReticle::cast() {
    Camera* head = Camera::main(world_);
    const RayQuery* rays = world_.service<RayQuery>();
    std::optional<RayHit> hit;
    if (head && rays && pointing_) {
        const Transform& t = head->transform();
        hit = rays->raycast(t.position(), t.forward(), RayQuery::kUnlimited, LayerMask::of(layer_));
    }
    if (hit && hit->object) point_ = hit->point;
    aimAt(hit ? hit->object : nullptr);
}

void GazeReticle::aimAt(SceneObject* object) {
    SceneObject* previous = target_.get();
    if (object == previous) return;
    target_.reset();
    if (previous) previous->sendGazeExit();
    // The exit may have switched the new target off (destroys wait for the end of the frame).
    if (!object || !object->alive() || !object->activeInHierarchy()) return;
    target_ = object;
    object->sendGazeEnter();
}

void GazeReticle::objectLeaving(SceneObject& root) {
    SceneObject* current = target_.get();
    if (!current || !current->transform().isChildOf(root.transform())) return;
    target_.reset();
    current->sendGazeExit();
}
