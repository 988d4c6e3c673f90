/*
 * Turns a collider's local parameters into a shape placed in the world. worldShape takes them from
 * the concrete class's params and applies the object's current pose and absolute scale; nothing is
 * kept between calls.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace {
// A capsule's radius grows with the larger scale across its axis, its length with the scale along it.
void capsule(ColliderShape& out, float radius, float height, int axis, Vec3 scale) {
    out.kind = ColliderShape::Kind::Capsule;
    out.axis = std::clamp(axis, 0, 2);
    // The other two axes, in a cycle: axis 1 gives 2 and 0.
    const int a = (out.axis + 1) % 3, b = (out.axis + 2) % 3;
    out.radius = std::fabs(radius) * std::max(scale[a], scale[b]);
    // The height includes both caps, so a radius comes off each half: height 2 and radius 0.5 at
    // scale 1 give 0.5. Where scaling makes the radius exceed half the height, 0 leaves a sphere.
    out.halfHeight = std::max(0.0f, std::fabs(height) * scale[out.axis] * 0.5f - out.radius);
}
}  // namespace

ColliderShape Collider::worldShape() const {
    const Params p = params();
    const Transform& t = transform();
    const Vec3 scale = glm::abs(t.lossyScale());
    ColliderShape out;
    out.center = t.transformPoint(p.center);
    out.rotation = t.rotation();
    switch (p.kind) {
        case Params::Kind::Box:
            out.kind = ColliderShape::Kind::Box;
            out.halfExtents = glm::abs(p.size) * scale * 0.5f;
            break;
        case Params::Kind::Sphere:
            out.kind = ColliderShape::Kind::Sphere;
            out.radius = std::fabs(p.radius) * std::max({scale.x, scale.y, scale.z});
            break;
        case Params::Kind::Capsule:
            capsule(out, p.radius, p.height, p.direction, scale);
            break;
        case Params::Kind::Character:
            // A character stands upright whatever its object's rotation.
            out.rotation = Quat(1.0f, 0.0f, 0.0f, 0.0f);
            capsule(out, p.radius, p.height, 1, Vec3(std::max(scale.x, scale.z), scale.y, scale.z));
            break;
    }
    return out;
}

Enrolment* Collider::enrolment() const {
    return world().service<Physics>();
}
