/*
 * Stores a local pose and derives the world pose from it through the parent chain on demand.
 * Setters write local values, converting world input through the parent, then call changed() to
 * take a new stamp from the scene. world() compares stamps to decide whether its cached pose still
 * holds, so code that writes a local field or parent_ directly must call changed() afterwards.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Euler.h"
#include "engine/math/Rotation.h"

void Transform::changed() {
    stamp_ = gameObject().scene().nextPoseStamp();
}

// Brings the ancestors up to date first, then takes the newer of the two stamps. With own stamp 5
// and parent stamp 9 the result is 9, so a pose cached at 5 is rebuilt.
const Transform::WorldPose& Transform::world() const {
    const WorldPose* parent = parent_ ? &parent_->world() : nullptr;
    const std::uint64_t now = parent ? std::max(stamp_, parent->stamp) : stamp_;
    if (world_.stamp == now) return world_;
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    if (parent) {
        world_.matrix = parent->matrix * local;
        world_.rotation = parent->rotation * localRotation_;
        // Multiplied per axis, so skew from a rotated child under uneven scale shows in the matrix
        // but not here.
        world_.scale = parent->scale * localScale_;
    } else {
        world_.matrix = local;
        world_.rotation = localRotation_;
        world_.scale = localScale_;
    }
    world_.stamp = now;
    return world_;
}

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    changed();
}

void Transform::setLocalRotation(Quat q) {
    localRotation_ = glm::normalize(q);
    changed();
}

void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    changed();
}

Vec3 Transform::localEulerAngles() const {
    return toEuler(localRotation_);
}

void Transform::setLocalEulerAngles(Vec3 degrees) {
    localRotation_ = fromEuler(degrees);
    changed();
}

Vec3 Transform::position() const {
    return Vec3(world().matrix[3]);
}

void Transform::setPosition(Vec3 p) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    changed();
}

Quat Transform::rotation() const {
    return world().rotation;
}

void Transform::setRotation(Quat q) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    changed();
}

Vec3 Transform::eulerAngles() const {
    return toEuler(rotation());
}

void Transform::setEulerAngles(Vec3 degrees) {
    setRotation(fromEuler(degrees));
}

Vec3 Transform::lossyScale() const {
    return world().scale;
}

void Transform::setPositionAndRotation(Vec3 p, Quat q) {
    setPosition(p);
    setRotation(q);
}

Vec3 Transform::transformPoint(Vec3 p) const {
    return Vec3(world().matrix * glm::vec4(p, 1.0f));
}

Vec3 Transform::transformVector(Vec3 v) const {
    Vec3 local = localRotation_ * (localScale_ * v);
    return parent_ ? parent_->transformVector(local) : local;
}

namespace {
// An axis scaled to zero cannot be inverted; it gives 0 rather than infinity or NaN.
Vec3 safeDivide(Vec3 v, Vec3 s) {
    return Vec3(s.x != 0.0f ? v.x / s.x : 0.0f, s.y != 0.0f ? v.y / s.y : 0.0f,
                s.z != 0.0f ? v.z / s.z : 0.0f);
}
}  // namespace

// Undoes the parents first, then position, rotation and scale, the reverse of how world() applies
// them. Without parent or rotation, at x = 1 with scale 2, a point at x = 5 becomes x = 2.
Vec3 Transform::inverseTransformPoint(Vec3 p) const {
    Vec3 local = parent_ ? parent_->inverseTransformPoint(p) : p;
    return safeDivide(glm::inverse(localRotation_) * (local - localPosition_), localScale_);
}

Vec3 Transform::inverseTransformVector(Vec3 v) const {
    Vec3 local = parent_ ? parent_->inverseTransformVector(v) : v;
    return safeDivide(glm::inverse(localRotation_) * local, localScale_);
}

void Transform::translate(Vec3 delta, Space space) {
    if (space == Space::Self) delta = transformDirection(delta);
    setPosition(position() + delta);
}

void Transform::rotate(Vec3 eulerDegrees, Space space) {
    Quat q = fromEuler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
    Vec3 dir = target - position();
    if (glm::dot(dir, dir) < 1e-12f) return;
    setRotation(lookRotation(dir, worldUp));
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->isChildOf(*this)) return;  // would make a cycle
    // Read before detach(), while the old parent still defines the world pose.
    Vec3 p = position();
    Quat r = rotation();
    Vec3 s = lossyScale();
    detach();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        setPosition(p);
        setRotation(r);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1.0f);
        // World scale 6 under a parent of scale 2 gives local scale 3.
        localScale_ = safeDivide(s, ps);
    }
    // Needed after the direct write to localScale_, and for the new parent when the local pose is
    // kept.
    changed();
    gameObject().hierarchyChanged();
}

void Transform::detach() {
    if (!parent_) return;
    std::erase(parent_->children_, this);
    parent_ = nullptr;
    changed();
}

// Descends one name at a time and takes the first child that matches. An empty path returns this
// transform, so "Room/" finds the same as "Room".
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->gameObject().name() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

// The walk begins at this transform, so it counts as a child of itself.
bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}
