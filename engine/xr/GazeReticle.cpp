#include "engine/xr/GazeReticle.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

GazeReticle::GazeReticle(World& world) : world_(world) {
    world.addFrameHook(FramePhase::Input, HookOrder::Gaze, [this](float) { cast(); });
    world.addDeactivationListener([this](SceneObject& root) { objectLeaving(root); });
}

void GazeReticle::cast() {
    Camera* head = Camera::main(world_);
    Physics* physics = world_.service<Physics>();
    SceneObject* hitObject = nullptr;
    if (head && physics && pointing_) {
        const Transform& t = head->transform();
        RaycastHit hit;
        if (physics->raycast(t.position(), t.forward(), hit, Physics::kUnlimited, LayerMask::of(layer_)) &&
            hit.collider) {
            // The object that carries the collider (not the body it may move with) is the one looked at.
            hitObject = &hit.collider->gameObject();
            point_ = hit.point;
        }
    }
    aimAt(hitObject);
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
