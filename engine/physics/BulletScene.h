#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/ProjectSettings.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/ColliderShape.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class Collider;
class Logger;
class Rigidbody;
struct RaycastHit;
struct SweepHit;

// The simulation on Bullet, kept in step with the enrolled components: one collision object for each
// rigid body (its solid colliders make one compound shape), each collider that stands still, each trigger
// and each character controller. Collision filtering follows the layers and the layer-collision matrix;
// a rigid body's contacts use its own object's layer, rays and triggers each collider's own layer.
class BulletScene {
public:
    BulletScene(const ProjectSettings& project, Logger& log);
    ~BulletScene();
    BulletScene(const BulletScene&) = delete;
    BulletScene& operator=(const BulletScene&) = delete;

    // New components join at the next sync; leaving ones go at once (nothing keeps pointing at them).
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Rigidbody& b);
    void removeBody(Rigidbody& b);

    // Takes in what changed in the scene: new components and which body each collider moves with, sizes,
    // body settings, layers, and transforms written since the last sync (checked by their change counts).
    void sync();
    // The pending forces of every dynamic body, one step of dt seconds, then the bodies' poses and
    // velocities back into their components.
    void step(float dt);

    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, RaycastHit& hit) const;
    // The first solid collider (not a trigger, not `self`, on a layer that collides with `layer`) that the
    // shape meets moving distance along the unit vector direction; surfaces it moves away from or along
    // are passed.
    bool sweep(const ColliderShape& shape, Vec3 direction, float distance, const Collider* self, int layer,
               SweepHit& hit) const;
    // Each pair of a trigger and a collider overlapping it now (both enabled, on colliding layers, at least
    // one of them moving with a rigid body or a character controller). A pair of triggers may come twice.
    void overlaps(std::vector<std::pair<Collider*, Collider*>>& out);

    struct Entry;
    struct Holder;

private:
    void rehome(Entry& e);
    void attach(Entry& e, Holder* body, bool trigger);
    void detach(Entry& e);
    void destroyHolder(Holder* h);
    void buildSingle(Holder& h);
    void warnIfFlat(Entry& e);
    void buildBody(Holder& h);
    void addToWorld(Holder& h);
    void removeFromWorld(Holder& h);
    void applyBodySettings(Holder& h);
    void placeSingle(Holder& h, Entry& e);
    void teleportBody(Holder& h);
    void stopBody(Holder& h);
    void writeBack(Holder& h);
    Holder* homeBodyOf(const Collider& c) const;
    int maskFor(int layer) const;
    void reportOnce(bool& reported, const std::string& text);

    const ProjectSettings& project_;
    Logger& log_;
    std::unique_ptr<btCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<std::unique_ptr<Entry>> entries_;   // in the order they joined
    std::vector<std::unique_ptr<Holder>> holders_;  // in the order they were made
    std::unordered_map<const Collider*, Entry*> entryOf_;
    std::unordered_map<const Rigidbody*, Holder*> bodyOf_;
    bool homesChanged_ = false;
};
