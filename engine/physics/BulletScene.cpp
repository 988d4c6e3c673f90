#include "engine/physics/BulletScene.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Logger.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RayTests.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SweepHit.h"

namespace {

constexpr std::uint64_t kNever = ~std::uint64_t(0);
// Speeds and positions beyond this count as run away: their squares would no longer be finite.
constexpr float kRunaway = 1e15f;
// Rays longer than this are cut to the bounds of everything in the simulation.
constexpr float kLongRay = 1e6f;
const Vec3 kGravity(0.0f, -9.81f, 0.0f);
// Bodies slower than these (per second) for two seconds fall asleep until something wakes them.
constexpr float kSleepLinear = 0.05f;
constexpr float kSleepAngular = 0.05f;

btVector3 bt(Vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
Vec3 vec(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
// Bullet's quaternion takes x, y, z, w, while the Quat constructor used in quat() takes w first.
btTransform pose(Vec3 p, Quat q) {
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), bt(p));
}
Quat quat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
bool sane(Vec3 v) {
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(v[i]) || std::fabs(v[i]) > kRunaway) return false;
    return true;
}
bool sane(Quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
bool atOrigin(const btTransform& t) {
    const btQuaternion q = t.getRotation();
    return t.getOrigin().length2() < 1e-12f && std::fabs(std::fabs(q.w()) - 1.0f) < 1e-7f;
}
int layerBit(int layer) {
    return static_cast<int>(1u << static_cast<unsigned>(layer));
}

// Box, sphere and capsule are all convex, which sweep relies on when it casts the result to
// btConvexShape.
std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            return std::make_unique<btBoxShape>(bt(s.halfExtents));
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case ColliderShape::Kind::Capsule:
            // A capsule without a straight part is a sphere. Otherwise Bullet wants the distance
            // between the cap centres: halfHeight 0.5 and radius 0.25 give height 1 and an overall
            // length of 1.5.
            if (s.halfHeight <= 1e-6f) return std::make_unique<btSphereShape>(s.radius);
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, 2.0f * s.halfHeight);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, 2.0f * s.halfHeight);
            return std::make_unique<btCapsuleShape>(s.radius, 2.0f * s.halfHeight);
    }
    return std::make_unique<btSphereShape>(s.radius);
}

std::string nameOf(const Component& c, const char* fallback) {
    return c.gameObject().path() + ": " + (c.typeName().empty() ? std::string(fallback) : c.typeName());
}

// Wakes the dynamic bodies whose bounds overlap a box (something they may rest on has moved).
struct WakeBodies : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* body = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (body && !body->isStaticOrKinematicObject()) body->activate(true);
        return true;
    }
};

}  // namespace

struct BulletScene::Entry {
    Collider* collider = nullptr;
    Holder* holder = nullptr;
    Collider::Params params;      // as built
    Vec3 scale{0.0f};             // the object's scale as built
    std::uint64_t pose = kNever;  // the transform's change count as placed
    int child = -1;               // its place in its body's compound shape
    bool reported = false;
    bool flatReported = false;  // a zero scale warned of
};

// Owns one Bullet object and its shapes. For a body, entries may be empty; otherwise it holds
// exactly one collider. Its address is the object's user pointer, so a Holder must not move in
// memory.
struct BulletScene::Holder {
    bool isBody = false;
    Rigidbody* body = nullptr;    // a body's rigid body, or the body a trigger moves with
    std::vector<Entry*> entries;  // a body's solid colliders in scene order, or the one collider
    bool trigger = false;
    bool character = false;
    std::unique_ptr<btCollisionShape> shape;  // the collider's own shape, or a body's compound (if any)
    std::vector<std::unique_ptr<btCollisionShape>> children;  // a body's colliders' shapes
    std::unique_ptr<btCollisionObject> object;                // a btRigidBody for a body
    bool inWorld = false;
    int layer = 0;
    // Bodies only.
    bool dirty = true;  // the compound is to be built again at the next sync
    std::uint64_t pose = kNever;
    float mass = 1.0f;           // the mass in use (the last valid one)
    float requestedMass = 1.0f;  // the component's value when last applied
    bool kinematic = false;
    Vec3 goodPosition{0.0f};
    Quat goodRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool reported = false;
    bool massReported = false;

    btRigidBody* rigid() const { return static_cast<btRigidBody*>(object.get()); }
    Transform& bodyTransform() const { return body->transform(); }
};

// The world keeps plain pointers to the configuration, dispatcher, broadphase and solver, so these
// have to be declared before it and outlive it.
BulletScene::BulletScene(const ProjectSettings& project, Logger& log)
    : project_(project),
      log_(log),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get())) {
    // Gravity, forces and drag are applied to the velocities before each step (see step).
    world_->setGravity(btVector3(0, 0, 0));
    // Objects that stand still are placed again only when their transform moves.
    world_->setForceUpdateAllAabbs(false);
}

// Objects leave the world first, while it and their shapes still exist; then the colliders are
// unlinked from their bodies.
BulletScene::~BulletScene() {
    for (auto& h : holders_)
        removeFromWorld(*h);
    for (auto& e : entries_)
        if (e->collider->alive()) e->collider->attached_.reset();
}

// ---- Components joining and leaving ----

void BulletScene::addCollider(Collider& c) {
    auto e = std::make_unique<Entry>();
    e->collider = &c;
    entryOf_[&c] = e.get();
    entries_.push_back(std::move(e));
    // The next sync gives the collider its holder; until then it has no Bullet object and queries
    // do not find it.
    homesChanged_ = true;
}

void BulletScene::removeCollider(Collider& c) {
    auto it = entryOf_.find(&c);
    if (it == entryOf_.end()) return;
    Entry* e = it->second;
    detach(*e);
    entryOf_.erase(it);
    std::erase_if(entries_, [e](const auto& p) { return p.get() == e; });
}

void BulletScene::addBody(Rigidbody& b) {
    auto h = std::make_unique<Holder>();
    h->isBody = true;
    h->body = &b;
    bodyOf_[&b] = h.get();
    holders_.push_back(std::move(h));
    homesChanged_ = true;
}

void BulletScene::removeBody(Rigidbody& b) {
    auto it = bodyOf_.find(&b);
    if (it == bodyOf_.end()) return;
    Holder* h = it->second;
    // From here homeBodyOf no longer finds the body, so the next sync takes its colliders to an
    // outer body or to holders of their own.
    bodyOf_.erase(it);
    for (Entry* e : h->entries) {
        e->holder = nullptr;
        e->collider->attached_.reset();
    }
    h->entries.clear();
    // Triggers that moved with the body stand still from now on (placed again at the next sync).
    std::vector<Entry*> riders;
    // Collected first, since detach destroys the holder and erases it from holders_, which would
    // break this loop.
    for (auto& other : holders_)
        if (!other->isBody && other->body == &b) riders.push_back(other->entries.front());
    for (Entry* e : riders)
        detach(*e);
    destroyHolder(h);
    homesChanged_ = true;
}

// Climbs from the collider's own object to the root. The nearest Rigidbody registered here wins,
// and an unregistered one is passed over. Null means no body.
BulletScene::Holder* BulletScene::homeBodyOf(const Collider& c) const {
    for (Transform* t = &c.transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().findComponent<Rigidbody>()) {
            auto it = bodyOf_.find(rb);
            if (it != bodyOf_.end()) return it->second;
        }
    return nullptr;
}

// Works out which holder the collider should have and moves it only if that differs from the
// present one. Characters never join a body; a trigger keeps its own holder but remembers the body
// it rides with.
void BulletScene::rehome(Entry& e) {
    const Collider::Params p = e.collider->params();
    const bool character = p.kind == Collider::Params::Kind::Character;
    const bool trigger = p.trigger && !character;
    Holder* body = character ? nullptr : homeBodyOf(*e.collider);
    if (Holder* h = e.holder) {
        // A solid collider stays while its body is still the nearest one. A lone holder stays if
        // its trigger state and ridden body match, and, when solid, only while there is no body:
        // adding a Rigidbody above a static box makes this false, and the box joins that body.
        const bool same = h->isBody ? !trigger && h == body
                                    : h->trigger == trigger && h->body == (body ? body->body : nullptr) &&
                                          (trigger || !body);
        if (same) return;
        detach(e);
    }
    attach(e, body, trigger);
}

void BulletScene::attach(Entry& e, Holder* body, bool trigger) {
    Collider& c = *e.collider;
    c.attached_ = body ? body->body : nullptr;
    if (body && !trigger) {
        // Keeps entries sorted by serial whatever the joining order: serial 4 joining 2 and 5
        // lands between them.
        auto at = std::upper_bound(body->entries.begin(), body->entries.end(), &e, [](Entry* a, Entry* b) {
            return a->collider->serial() < b->collider->serial();
        });
        body->entries.insert(at, &e);
        e.holder = body;
        body->dirty = true;
        return;
    }
    auto h = std::make_unique<Holder>();
    h->entries.push_back(&e);
    h->trigger = trigger;
    h->character = c.params().kind == Collider::Params::Kind::Character;
    h->body = body ? body->body : nullptr;
    e.holder = h.get();
    buildSingle(*h);
    holders_.push_back(std::move(h));
}

// Takes the collider out of its holder. A lone holder is destroyed with it, so pointers to that
// holder are invalid afterwards.
void BulletScene::detach(Entry& e) {
    Holder* h = e.holder;
    e.holder = nullptr;
    e.child = -1;
    e.collider->attached_.reset();
    if (!h) return;
    if (h->isBody) {
        // Erased before the rebuild, so that buildBody does not read the leaving collider.
        std::erase(h->entries, &e);
        // Rebuilt at once: the simulation must not keep a shape of a collider that has gone.
        if (h->object) buildBody(*h);
        return;
    }
    destroyHolder(h);
}

// The world holds a plain pointer to the object, so it is taken out before the holder frees it.
void BulletScene::destroyHolder(Holder* h) {
    removeFromWorld(*h);
    std::erase_if(holders_, [h](const auto& p) { return p.get() == h; });
}

// ---- Building and placing ----

int BulletScene::maskFor(int layer) const {
    // One bit per layer that collides with this one: if layer 0 meets only layers 0 and 2, its
    // mask is 5.
    int mask = 0;
    for (int i = 0; i < ProjectSettings::kLayerCount; ++i)
        if (project_.layersCollide(layer, i)) mask |= layerBit(i);
    return mask;
}

void BulletScene::addToWorld(Holder& h) {
    if (h.inWorld || !h.object) return;
    // Group and mask are handed to the world only here, so a change of layer has to go through
    // removeFromWorld and back.
    const int group = layerBit(h.layer);
    // Triggers and bodies without colliders take part in no contact (triggers are tested on their own).
    const int mask = h.trigger || (h.isBody && h.entries.empty()) ? 0 : maskFor(h.layer);
    if (h.isBody)
        world_->addRigidBody(h.rigid(), group, mask);
    else
        world_->addCollisionObject(h.object.get(), group, mask);
    h.inWorld = true;
}

void BulletScene::removeFromWorld(Holder& h) {
    if (!h.inWorld) return;
    if (h.isBody)
        world_->removeRigidBody(h.rigid());
    else
        world_->removeCollisionObject(h.object.get());
    h.inWorld = false;
}

void BulletScene::reportOnce(bool& reported, const std::string& text) {
    if (reported) return;
    reported = true;
    log_.error(text);
}

// A collider on an object scaled to 0 along an axis is flat or a point: it still collides, which is
// rarely what the scene meant, so it is said once.
void BulletScene::warnIfFlat(Entry& e) {
    if (e.flatReported || (e.scale.x != 0.0f && e.scale.y != 0.0f && e.scale.z != 0.0f)) return;
    e.flatReported = true;
    log_.warning(nameOf(*e.collider, "Collider") + " is on a zero scale " + formatVector(e.scale) +
                 ": it has no size along that axis");
}

void BulletScene::buildSingle(Holder& h) {
    removeFromWorld(h);
    Entry& e = *h.entries.front();
    Collider& c = *e.collider;
    const ColliderShape ws = c.worldShape();
    std::unique_ptr<btCollisionShape> shape = makeShape(ws);
    shape->setUserPointer(&c);
    if (!h.object) {
        h.object = std::make_unique<btCollisionObject>();
        h.object->setUserPointer(&h);
    }
    h.object->setCollisionShape(shape.get());
    h.shape = std::move(shape);
    int flags = h.character ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (h.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    h.object->setCollisionFlags(flags);
    h.object->forceActivationState(h.character ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    if (sane(ws.center) && sane(ws.rotation)) h.object->setWorldTransform(pose(ws.center, ws.rotation));
    h.layer = c.gameObject().layer();
    e.params = c.params();
    e.scale = glm::abs(c.transform().lossyScale());
    warnIfFlat(e);
    e.pose = c.transform().changeCount();
    addToWorld(h);
}

// Moves a lone collider without rebuilding its shape. sync has already stored the new change
// count, so a bad pose is not tried again until the transform changes.
void BulletScene::placeSingle(Holder& h, Entry& e) {
    const ColliderShape ws = e.collider->worldShape();
    if (!sane(ws.center) || !sane(ws.rotation)) {
        reportOnce(e.reported, nameOf(*e.collider, "Collider") +
                                   ": its pose became NaN or infinite; the collider stays where it was");
        return;
    }
    // The bounds before and after the move are joined below, so bodies left behind wake too: a
    // floor pulled away lets what stood on it fall.
    btVector3 lo0, hi0, lo1, hi1;
    h.object->getCollisionShape()->getAabb(h.object->getWorldTransform(), lo0, hi0);
    h.object->setWorldTransform(pose(ws.center, ws.rotation));
    if (!h.inWorld) return;
    world_->updateSingleAabb(h.object.get());
    if (h.trigger) return;
    // Bodies resting on or against it wake up.
    h.object->getCollisionShape()->getAabb(h.object->getWorldTransform(), lo1, hi1);
    lo0.setMin(lo1);
    hi0.setMax(hi1);
    WakeBodies wake;
    broadphase_->aabbTest(lo0, hi0, wake);
}

void BulletScene::buildBody(Holder& h) {
    Rigidbody& rb = *h.body;
    Transform& t = h.bodyTransform();
    Vec3 p = t.position();
    Quat q = t.rotation();
    if (!sane(p) || !sane(q)) {
        p = h.goodPosition;
        q = h.goodRotation;
    }
    btVector3 v(0, 0, 0), w(0, 0, 0);
    if (h.object) {
        v = h.rigid()->getLinearVelocity();
        w = h.rigid()->getAngularVelocity();
    }
    removeFromWorld(h);

    // One collider at the body's own pose is the body's shape itself; anything else makes a compound.
    std::vector<std::unique_ptr<btCollisionShape>> children;
    std::vector<btTransform> places;
    const Quat toBody = glm::inverse(q);
    for (Entry* e : h.entries) {
        const ColliderShape ws = e->collider->worldShape();
        std::unique_ptr<btCollisionShape> child = makeShape(ws);
        child->setUserPointer(e->collider);
        places.push_back(pose(toBody * (ws.center - p), toBody * ws.rotation));
        e->child = static_cast<int>(children.size());
        e->params = e->collider->params();
        e->scale = glm::abs(e->collider->transform().lossyScale());
        warnIfFlat(*e);
        e->pose = e->collider->transform().changeCount();
        children.push_back(std::move(child));
    }
    std::unique_ptr<btCompoundShape> compound;
    if (children.size() != 1 || !atOrigin(places.front())) {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(children.size()));
        for (size_t i = 0; i < children.size(); ++i)
            compound->addChildShape(places[i], children[i].get());
    }
    btCollisionShape* shape = compound ? compound.get() : children.front().get();
    if (!h.object) {
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape);
        info.m_linearSleepingThreshold = kSleepLinear;
        info.m_angularSleepingThreshold = kSleepAngular;
        h.object = std::make_unique<btRigidBody>(info);
        h.object->setUserPointer(&h);
        h.kinematic = rb.isKinematic;
    } else {
        h.rigid()->setCollisionShape(shape);
    }
    h.shape = std::move(compound);
    h.children = std::move(children);
    h.layer = rb.gameObject().layer();
    applyBodySettings(h);

    btRigidBody* body = h.rigid();
    const btTransform at = pose(p, q);
    body->setWorldTransform(at);
    body->setInterpolationWorldTransform(at);
    body->updateInertiaTensor();
    if (!h.kinematic) {
        body->setLinearVelocity(v);
        body->setAngularVelocity(w);
    }
    h.goodPosition = p;
    h.goodRotation = q;
    h.pose = t.changeCount();
    h.dirty = false;
    addToWorld(h);
}

// Mass, kinematic flag and contact response from the component's values (the body is out of the world).
void BulletScene::applyBodySettings(Holder& h) {
    Rigidbody& rb = *h.body;
    btRigidBody* body = h.rigid();
    // Recorded even when refused, so that sync does not apply it again each time: a mass of -1 is
    // stored here while h.mass keeps the last valid value.
    h.requestedMass = rb.mass;
    if (rb.mass > 0.0f && std::isfinite(rb.mass)) {
        h.mass = rb.mass;
    } else {
        reportOnce(h.massReported, nameOf(rb, "Rigidbody") + ".mass must be above 0, got " +
                                       formatFloat(rb.mass) + "; the body keeps the mass " +
                                       formatFloat(h.mass));
    }
    if (h.kinematic != rb.isKinematic) {
        h.kinematic = rb.isKinematic;
        // A body let go by the kinematic flag starts at rest.
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->setInterpolationWorldTransform(body->getWorldTransform());
    }
    int flags = body->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (h.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (h.entries.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body->setCollisionFlags(flags);
    // Bullet's damping stays off because step applies drag itself; with both, bodies would be
    // slowed twice.
    body->setDamping(0.0f, 0.0f);
    if (h.kinematic) {
        body->setMassProps(0.0f, btVector3(0, 0, 0));
        // Never sleeps, since a step works out a kinematic body's velocity only while it is awake.
        body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(h.mass, h.mass, h.mass);
        if (h.children.size() == 1)
            h.children.front()->calculateLocalInertia(h.mass, inertia);
        else if (h.shape)
            h.shape->calculateLocalInertia(h.mass, inertia);
        body->setMassProps(h.mass, inertia);
        // Forced, because a plain setActivationState would not leave DISABLE_DEACTIVATION, the
        // state of a body that was kinematic.
        body->forceActivationState(ACTIVE_TAG);
        body->setDeactivationTime(0.0f);
    }
    body->updateInertiaTensor();
}

// Follows a transform that was moved from outside, keeping the body's velocity. An unusable pose
// goes to stopBody instead.
void BulletScene::teleportBody(Holder& h) {
    Transform& t = h.bodyTransform();
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    if (!sane(p) || !sane(q)) {
        stopBody(h);
        return;
    }
    btRigidBody* body = h.rigid();
    const btTransform at = pose(p, q);
    body->setWorldTransform(at);
    // A kinematic body keeps where it was, so the step gives it the velocity of the move.
    if (!h.kinematic) {
        body->setInterpolationWorldTransform(at);
        body->activate(true);
    }
    body->updateInertiaTensor();
    if (h.inWorld) world_->updateSingleAabb(body);
    h.goodPosition = p;
    h.goodRotation = q;
    h.pose = t.changeCount();
}

// Puts a body back at its last good pose, at rest, and drops the forces and velocities still
// waiting, which could upset it again.
void BulletScene::stopBody(Holder& h) {
    Rigidbody& rb = *h.body;
    btRigidBody* body = h.rigid();
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->clearForces();
    const btTransform at = pose(h.goodPosition, h.goodRotation);
    body->setWorldTransform(at);
    body->setInterpolationWorldTransform(at);
    body->updateInertiaTensor();
    if (!h.kinematic) body->forceActivationState(ACTIVE_TAG);
    if (h.inWorld) world_->updateSingleAabb(body);
    rb.pending_ = {};
    rb.velocity_ = Vec3(0.0f);
    rb.angularVelocity_ = Vec3(0.0f);
    rb.velocityWritten_ = rb.angularVelocityWritten_ = false;
    Transform& t = h.bodyTransform();
    // A dynamic body's transform is put back too; a kinematic one is left as the scene set it. The
    // change counts are read afterwards, so the next sync does not take this for a teleport.
    if (!h.kinematic) t.setPositionAndRotation(h.goodPosition, h.goodRotation);
    h.pose = t.changeCount();
    for (Entry* e : h.entries)
        e->pose = e->collider->transform().changeCount();
    reportOnce(h.reported,
               nameOf(rb, "Rigidbody") + ": its motion became NaN or infinite; the body is stopped");
}

// ---- Keeping in step with the scene ----

void BulletScene::sync() {
    // Colliders are handled before holders because they mark bodies dirty; each dirty body is then
    // rebuilt once, however many of its colliders changed.
    if (homesChanged_) {
        homesChanged_ = false;
        for (size_t i = 0; i < entries_.size(); ++i)
            rehome(*entries_[i]);
    }
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        Collider& c = *e.collider;
        const Collider::Params p = c.params();
        const std::uint64_t stamp = c.transform().changeCount();
        // A moved collider may now belong to another body (its parent changed), a toggled one to
        // another kind of holder.
        if (!e.holder || stamp != e.pose || p.trigger != e.params.trigger) {
            Holder* before = e.holder;
            rehome(e);
            // A new holder is either built already or marked dirty for the second loop.
            if (e.holder != before) continue;
        }
        Holder& h = *e.holder;
        bool resized = p != e.params;
        // Signs are dropped, so mirroring an axis (1 to -1) is no resize.
        if (stamp != e.pose && glm::abs(c.transform().lossyScale()) != e.scale) resized = true;
        if (resized) {
            if (h.isBody)
                h.dirty = true;
            else
                buildSingle(h);
            continue;
        }
        if (stamp == e.pose) continue;
        e.pose = stamp;
        if (!h.isBody) {
            placeSingle(h, e);
        } else if (!h.dirty && &c.gameObject() != &h.body->gameObject() && e.child >= 0) {
            // A collider on another object than its body's: its place within the body.
            const Transform& body = h.bodyTransform();
            // Only the place relative to the body counts: if both moved together it stays the
            // same, and the body is not woken.
            const ColliderShape ws = c.worldShape();
            const Quat toBody = glm::inverse(body.rotation());
            const Vec3 at = toBody * (ws.center - body.position());
            const Quat turned = toBody * ws.rotation;
            auto* compound = static_cast<btCompoundShape*>(h.shape.get());
            // Without a compound the sole collider sits at the body's own pose, so its old place
            // is the identity.
            const btTransform was =
                compound ? compound->getChildTransform(e.child) : btTransform::getIdentity();
            const float moved = glm::length(vec(was.getOrigin()) - at);
            const float turnedBy = 1.0f - std::fabs(glm::dot(quat(was.getRotation()), turned));
            if (sane(at) && sane(turned) && (moved > 1e-5f || turnedBy > 1e-7f)) {
                if (!compound) {
                    h.dirty = true;  // off the body's own pose now: it needs a compound
                    continue;
                }
                compound->updateChildTransform(e.child, pose(at, turned));
                if (h.inWorld) world_->updateSingleAabb(h.object.get());
                h.rigid()->activate(true);
            }
        }
    }
    for (size_t i = 0; i < holders_.size(); ++i) {
        Holder& h = *holders_[i];
        if (!h.isBody) {
            const int layer = h.entries.front()->collider->gameObject().layer();
            if (layer != h.layer) {
                removeFromWorld(h);
                h.layer = layer;
                addToWorld(h);
            }
            continue;
        }
        // buildBody also applies layer, mass, kinematic flag and pose, so the checks below can be
        // skipped.
        if (h.dirty || !h.object) {
            buildBody(h);
            continue;
        }
        Rigidbody& rb = *h.body;
        const int layer = rb.gameObject().layer();
        if (rb.isKinematic != h.kinematic || layer != h.layer) {
            // Bullet files a body as static or moving, and under its group, when it is added, so
            // these changes need it taken out and put back.
            removeFromWorld(h);
            h.layer = layer;
            applyBodySettings(h);
            addToWorld(h);
        } else if (rb.mass != h.requestedMass) {
            applyBodySettings(h);
        }
        // writeBack stores the count of its own moves, so a difference means something else moved
        // the transform.
        if (h.bodyTransform().changeCount() != h.pose) teleportBody(h);
    }
}

// Advances the simulation by dt. sync comes first so that each body has a btRigidBody with current
// settings before its velocities are worked out.
void BulletScene::step(float dt) {
    sync();
    for (auto& hp : holders_) {
        Holder& h = *hp;
        if (!h.isBody) continue;
        Rigidbody& rb = *h.body;
        btRigidBody* body = h.rigid();
        // Copied and cleared before the test below, so forces on a kinematic body are dropped
        // rather than saved up. A written velocity replaces the simulated one.
        const Rigidbody::Pending pending = rb.pending_;
        const bool wake = pending.any || rb.velocityWritten_ || rb.angularVelocityWritten_;
        Vec3 v = rb.velocityWritten_ ? rb.velocity_ : vec(body->getLinearVelocity());
        Vec3 w = rb.angularVelocityWritten_ ? rb.angularVelocity_ : vec(body->getAngularVelocity());
        rb.pending_ = {};
        rb.velocityWritten_ = rb.angularVelocityWritten_ = false;
        // A sleeping body with nothing new asked of it gets no gravity, which would otherwise give
        // it speed while it rests.
        if (h.kinematic || (!wake && !body->isActive())) continue;

        const float m = h.mass;
        // Forces and accelerations act over dt, impulses and velocity changes at once. With mass 2
        // and dt 0.02 a force of 10 adds 0.1 to the speed, an impulse of 10 adds 5.
        v += (pending.force / m + pending.acceleration + (rb.useGravity ? kGravity : Vec3(0.0f))) * dt +
             pending.impulse / m + pending.velocityChange;
        const btVector3 turn =
            body->getInvInertiaTensorWorld() * bt(pending.torque * dt + pending.torqueImpulse);
        w += vec(turn) + pending.angularAcceleration * dt + pending.angularVelocityChange;
        // A drag of 0.5 with dt 0.02 keeps 0.99 of the speed. The lower limit of 0 stops a large
        // drag from reversing the motion.
        v *= std::clamp(1.0f - std::max(0.0f, rb.drag) * dt, 0.0f, 1.0f);
        w *= std::clamp(1.0f - std::max(0.0f, rb.angularDrag) * dt, 0.0f, 1.0f);
        // Also tests where the body would be after this step, so a runaway is caught before Bullet
        // simulates it.
        if (!sane(v) || !sane(w) || !sane(vec(body->getWorldTransform().getOrigin()) + v * dt)) {
            stopBody(h);
            continue;
        }
        body->setLinearVelocity(bt(v));
        body->setAngularVelocity(bt(w));
        if (wake) body->activate(true);
    }
    // With 0 substeps Bullet takes one step of exactly dt, so writeBack reads simulated poses, not
    // interpolated ones.
    world_->stepSimulation(dt, 0, dt);
    for (auto& hp : holders_)
        if (hp->isBody) writeBack(*hp);
}

// Copies a step's result to the component and its transform. A kinematic body gets only its
// velocities, since its transform drives it. Values are checked before any is stored, so
// goodPosition stays usable.
void BulletScene::writeBack(Holder& h) {
    Rigidbody& rb = *h.body;
    btRigidBody* body = h.rigid();
    const Vec3 v = vec(body->getLinearVelocity());
    const Vec3 w = vec(body->getAngularVelocity());
    if (h.kinematic) {
        rb.velocity_ = sane(v) ? v : Vec3(0.0f);
        rb.angularVelocity_ = sane(w) ? w : Vec3(0.0f);
        return;
    }
    const btTransform& at = body->getWorldTransform();
    const Vec3 p = vec(at.getOrigin());
    const Quat q = quat(at.getRotation());
    if (!sane(p) || !sane(q) || !sane(v) || !sane(w)) {
        stopBody(h);
        return;
    }
    rb.velocity_ = v;
    rb.angularVelocity_ = w;
    // Skipping the write leaves the transform's change count alone, so a resting body does not
    // look moved.
    if (p == h.goodPosition && q == h.goodRotation) return;  // asleep, or held in place
    Transform& t = h.bodyTransform();
    t.setPositionAndRotation(p, q);
    h.goodPosition = p;
    h.goodRotation = q;
    h.pose = t.changeCount();
    // Colliders carried along would otherwise look moved at the next sync.
    for (Entry* e : h.entries)
        e->pose = e->collider->transform().changeCount();
}

// ---- Queries ----

namespace {

// Finds the nearest hit along a ray. The broadphase offers objects whose bounds the ray crosses;
// the exact test then runs on each collider's live worldShape, not on Bullet's shapes.
struct RayCandidates : btBroadphaseRayCallback {
    RayCandidates(Vec3 origin, Vec3 dir, float reach, LayerMask mask, RaycastHit& hit)
        : origin(origin), dir(dir), best(reach), mask(mask), hit(hit) {
        for (int i = 0; i < 3; ++i) {
            // A zero component gets a huge inverse instead of a division by zero.
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = reach;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* h = static_cast<BulletScene::Holder*>(object->getUserPointer());
        for (BulletScene::Entry* e : h->entries)
            test(e);
        return true;
    }

    void test(BulletScene::Entry* e);

    Vec3 origin, dir;
    float best;
    LayerMask mask;
    RaycastHit& hit;
    bool found = false;
};

// The layer tested is that of the collider's own object, even if its body is on another one. best
// shrinks with each hit and limits the next test.
void RayCandidates::test(BulletScene::Entry* e) {
    Collider* c = e->collider;
    if (!mask.contains(c->gameObject().layer())) return;
    float d;
    Vec3 n;
    if (!rayHitsShape(c->worldShape(), origin, dir, best, d, n)) return;
    // On a tie the first collider stays; before the first hit a distance equal to the full reach
    // passes.
    if (found && d >= best) return;
    found = true;
    best = d;
    hit.point = origin + dir * d;
    hit.normal = n;
    hit.distance = d;
    hit.collider = c;
    hit.rigidbody = c->attachedRigidbody();
    hit.object = hit.rigidbody ? &hit.rigidbody->gameObject() : &c->gameObject();
}

}  // namespace

// direction need not be of unit length, as it is normalised here. hit is written only when
// something is found.
bool BulletScene::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                          RaycastHit& hit) const {
    const float length = glm::length(direction);
    // The negated comparisons refuse NaN too; a maxDistance of 0 or infinity is accepted.
    if (!(length > 1e-12f) || !sane(origin) || !sane(direction) || !(maxDistance >= 0.0f)) return false;
    if (world_->getNumCollisionObjects() == 0 || mask.bits == 0) return false;
    const Vec3 dir = direction / length;
    float reach = maxDistance;
    if (reach > kLongRay) {
        btVector3 lo, hi;
        broadphase_->getBroadphaseAabb(lo, hi);
        // The farthest corner of the bounds from origin. With bounds from -5 to 5 and an origin at
        // (10, 0, 0), far is (15, 5, 5), so an infinite ray is cut to about 17.6.
        const Vec3 far = glm::max(glm::abs(vec(lo) - origin), glm::abs(vec(hi) - origin));
        reach = std::min(reach, glm::length(far) + 1.0f);
    }
    RaycastHit found;
    RayCandidates candidates(origin, dir, reach, mask, found);
    broadphase_->rayTest(bt(origin), bt(origin + dir * reach), candidates);
    if (!candidates.found) return false;
    hit = found;
    return true;
}

namespace {

// Keeps the first surface that blocks a shape moving along dir. needsCollision takes the place of
// Bullet's group and mask test, so the layer passed in decides.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const btCollisionObject* self, int layer, const ProjectSettings& project, Vec3 dir)
        : self(self), layer(layer), project(project), dir(bt(dir)) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (object == self) return false;
        auto* h = static_cast<BulletScene::Holder*>(object->getUserPointer());
        return h && accepts(h);
    }
    bool accepts(BulletScene::Holder* h) const;

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // Turned into world axes if given in the hit object's own, so that it can be compared with
        // dir.
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces the shape moves along or away from do not stop it.
        if (n.dot(dir) > -1e-4f) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            normal = n;
        }
        return m_closestHitFraction;
    }

    const btCollisionObject* self;
    int layer;
    const ProjectSettings& project;
    btVector3 dir;
    btVector3 normal{0, 0, 0};
};

bool SweepCallback::accepts(BulletScene::Holder* h) const {
    return !h->trigger && !(h->isBody && h->entries.empty()) && project.layersCollide(layer, h->layer);
}

// Collects the colliders touching one trigger; a collider can be added once per contact point.
struct TriggerContacts : btCollisionWorld::ContactResultCallback {
    TriggerContacts(const btCollisionObject* self, std::vector<Collider*>& found)
        : self(self), found(found) {}

    // Which pairs count is decided per collider afterwards.
    bool needsCollision(btBroadphaseProxy*) const override { return true; }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0.0f) return 0;
        // The tested object can be on either side of the pair.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == self ? w1 : w0;
        // For a compound this is the child that was touched, which identifies the collider and not
        // just the body.
        if (auto* c = static_cast<Collider*>(other->getCollisionShape()->getUserPointer()))
            found.push_back(c);
        return 0;
    }

    const btCollisionObject* self;
    std::vector<Collider*>& found;
};

}  // namespace

// Slides a temporary shape along direction without turning it. direction should be of unit length,
// since hit.distance is the fraction travelled times distance: 0.25 of 2 gives 0.5.
bool BulletScene::sweep(const ColliderShape& shape, Vec3 direction, float distance, const Collider* self,
                        int layer, SweepHit& hit) const {
    if (!(distance > 0.0f) || !sane(shape.center) || !sane(direction * distance)) return false;
    // The whole object self belongs to is left out, so a body's collider passes through its
    // siblings too. An unknown self leaves nothing out.
    const btCollisionObject* selfObject = nullptr;
    if (auto it = entryOf_.find(self); it != entryOf_.end() && it->second->holder)
        selfObject = it->second->holder->object.get();
    std::unique_ptr<btCollisionShape> cast = makeShape(shape);
    const btTransform from = pose(shape.center, shape.rotation);
    const btTransform to = pose(shape.center + direction * distance, shape.rotation);
    SweepCallback callback(selfObject, layer, project_, direction);
    world_->convexSweepTest(static_cast<btConvexShape*>(cast.get()), from, to, callback, 0.0f);
    if (!callback.hasHit()) return false;
    hit.distance = callback.m_closestHitFraction * distance;
    hit.normal = glm::normalize(vec(callback.normal));
    return true;
}

// Lists pairs of a trigger and another collider. A pair can occur once per contact point, and two
// triggers that touch can be listed both ways round.
void BulletScene::overlaps(std::vector<std::pair<Collider*, Collider*>>& out) {
    out.clear();
    std::vector<Collider*> found;
    auto moving = [](const Entry& e) { return e.collider->attachedRigidbody() || e.holder->character; };
    for (size_t i = 0; i < holders_.size(); ++i) {
        Holder& h = *holders_[i];
        if (!h.trigger || !h.inWorld) continue;
        Entry& self = *h.entries.front();
        found.clear();
        TriggerContacts contacts(h.object.get(), found);
        world_->contactTest(h.object.get(), contacts);
        for (Collider* c : found) {
            // The holder is checked here because moving() reads it without a test.
            auto it = entryOf_.find(c);
            if (it == entryOf_.end() || !it->second->holder || c == self.collider) continue;
            const Entry& other = *it->second;
            // Layers are tested here because TriggerContacts lets every pair through.
            if (!project_.layersCollide(self.collider->gameObject().layer(), c->gameObject().layer()))
                continue;
            // Two colliders that both stand still make no pair: a static trigger touching a static
            // floor is skipped, a character walking into it is not.
            if (!moving(self) && !moving(other)) continue;
            out.emplace_back(self.collider, c);
        }
    }
}
