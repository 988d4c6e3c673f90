/*
 * Connects the world's components to the Bullet scene and the trigger pairs. Enrolling, leaving
 * and stepping raise changed_; rays, sweeps and the trigger report call syncIfChanged first, so
 * that they work on the present transforms. In the physics phase one hook steps the bodies and
 * another passes the current overlaps to TriggerPairs.
 */
#include "engine/physics/Physics.h"

#include "engine/core/FrameHook.h"
#include "engine/core/World.h"
#include "engine/physics/BulletScene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerPairs.h"

Physics::Physics(World& world)
    : world_(world),
      bullet_(std::make_unique<BulletScene>(world.project(), world.log())),
      triggers_(std::make_unique<TriggerPairs>()) {
}

Physics::~Physics() = default;

void Physics::enrol(Component& c) {
    if (auto* collider = dynamic_cast<Collider*>(&c))
        bullet_->addCollider(*collider);
    else if (auto* body = dynamic_cast<Rigidbody*>(&c))
        bullet_->addBody(*body);
    changed_ = true;
}

void Physics::leave(Component& c) {
    if (auto* collider = dynamic_cast<Collider*>(&c)) {
        // Read before removeCollider, so that forget gets the body the collider moved with until
        // now, whatever the removal does to that link.
        Rigidbody* body = collider->attachedRigidbody();
        bullet_->removeCollider(*collider);
        // A scene being unloaded sends no exits: every object in it is going.
        if (collider->scene().unloading())
            triggers_->drop(*collider);
        else
            triggers_->forget(*collider, body);
    } else if (auto* body = dynamic_cast<Rigidbody*>(&c)) {
        bullet_->removeBody(*body);
    }
    changed_ = true;
}

void Physics::syncIfChanged() {
    const Scene* scene = world_.scenes().activeScene();
    const std::uint64_t stamp = scene ? scene->poseStamp() : 0;
    // Without an active scene the pointer is null and the stamp 0, so repeated calls stop here
    // until a component enrols or leaves or a step runs.
    if (!changed_ && scene == syncedScene_ && stamp == syncedStamp_) return;
    bullet_->sync();
    changed_ = false;
    syncedScene_ = scene;
    syncedStamp_ = stamp;
}

bool Physics::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask) {
    syncIfChanged();
    return bullet_->raycast(origin, direction, maxDistance, mask, hit);
}

bool Physics::sweep(const ColliderShape& shape, Vec3 direction, float distance, const Collider* self,
                    int layer, SweepHit& hit) {
    syncIfChanged();
    return bullet_->sweep(shape, direction, distance, self, layer, hit);
}

void Physics::step(float dt) {
    bullet_->step(dt);
    changed_ = true;  // the bodies have moved their transforms
}

void Physics::reportTriggers() {
    // A step leaves changed_ set, so the first report after it takes in the moved transforms
    // before reading the overlaps.
    syncIfChanged();
    bullet_->overlaps(overlaps_);
    triggers_->update(overlaps_);
}

bool Physics::touching(const Collider& a, const Collider& b) const {
    return triggers_->touching(a, b);
}

Physics& installPhysics(World& world) {
    Physics& physics = world.addService(std::make_unique<Physics>(world));
    // Both hooks hold a reference to the service, so it must outlive them.
    world.addFrameHook(FramePhase::Physics, HookOrder::PhysicsStep,
                       [&physics](float dt) { physics.step(dt); });
    world.addFrameHook(FramePhase::Physics, HookOrder::Triggers,
                       [&physics](float) { physics.reportTriggers(); });
    return physics;
}
