#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Enrolment.h"
#include "engine/core/ProjectSettings.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SweepHit.h"

class BulletScene;
class Collider;
class Scene;
class TriggerPairs;
class World;

// The world's physics: rigid bodies, colliders, triggers and character controllers of the live scene, on
// Bullet in single precision. It steps once per fixed step in the frame's physics phase (after every
// fixedUpdate), then reports trigger enter, stay and exit. Queries see the transforms as they are now.
// The same inputs give the same motion, run after run. Leaving components go at once, so a scene load
// leaves the simulation empty for the next scene.
class Physics : public Enrolment {
public:
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();
    static constexpr int kIgnoreRaycastLayer = 2;

    // The layers a ray meets unless told otherwise: all but "Ignore Raycast".
    static LayerMask defaultRaycastLayers() { return LayerMask{~(1u << kIgnoreRaycastLayer)}; }

    explicit Physics(World& world);
    ~Physics() override;

    void enrol(Component& c) override;
    void leave(Component& c) override;

    // The nearest collider that the ray from origin along direction enters within maxDistance, among the
    // enabled colliders (triggers too) of active objects on the layers of mask. A ray does not hit a
    // collider it starts in.
    bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kUnlimited,
                 LayerMask mask = LayerMask::everything());

    // How far shape can move distance along the unit vector direction before it touches a solid
    // collider (not a trigger, not self) on a layer that collides with `layer`.
    bool sweep(const ColliderShape& shape, Vec3 direction, float distance, const Collider* self, int layer,
               SweepHit& hit);

    // One fixed step of dt seconds: forces, simulation, poses back into the transforms.
    void step(float dt);
    // Trigger enter, stay and exit after a step.
    void reportTriggers();

    // Whether two colliders overlap as a trigger pair since the last report (tests and tools).
    bool touching(const Collider& a, const Collider& b) const;

private:
    // Brings the simulation up to date when a transform or a component changed since the last time.
    void syncIfChanged();

    World& world_;
    std::unique_ptr<BulletScene> bullet_;
    std::unique_ptr<TriggerPairs> triggers_;
    std::vector<std::pair<Collider*, Collider*>> overlaps_;
    const Scene* syncedScene_ = nullptr;
    std::uint64_t syncedStamp_ = 0;
    bool changed_ = true;
};

// Makes the world's physics and puts its step and trigger report into the frame.
Physics& installPhysics(World& world);
