#include "engine/physics/CharacterController.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace {
// The gap kept between the capsule and what it touches, so that the next move starts free of it.
constexpr float kSkin = 0.01f;
constexpr float kTiny = 1e-5f;
const Vec3 kUp(0.0f, 1.0f, 0.0f);
// Surfaces steeper than 45 degrees are walls: the controller slides along them but not up them.
const float kWalkable = 0.7071f;
}  // namespace

Collider::Params CharacterController::params() const {
    Params p;
    p.kind = Params::Kind::Character;
    p.center = center;
    p.radius = radius;
    p.height = height;
    return p;
}

int CharacterController::move(Vec3 motion) {
    Physics* physics = world().service<Physics>();
    if (!physics || !isActiveAndEnabled()) {
        transform().setPosition(transform().position() + motion);
        return None;
    }
    ColliderShape shape = worldShape();
    const Vec3 start = shape.center;
    const int layer = gameObject().layer();
    Vec3 at = start;
    // Moves the capsule up to length along the unit dir; true when something stopped it.
    auto travel = [&](Vec3 dir, float length, float& moved, Vec3& normal) {
        moved = length;
        if (length <= kTiny) return false;
        shape.center = at;
        SweepHit hit;
        const bool blocked = physics->sweep(shape, dir, length + kSkin, this, layer, hit);
        if (blocked) {
            moved = std::clamp(hit.distance - kSkin, 0.0f, length);
            normal = hit.normal;
        }
        at += dir * moved;
        return blocked;
    };

    int flags = None;
    float moved = 0.0f;
    Vec3 normal(0.0f);
    const float rise = std::max(motion.y, 0.0f);
    Vec3 side(motion.x, 0.0f, motion.z);
    // 1. Up: the rise asked for, and the step offset when walking, so that low steps pass beneath.
    const float climb = glm::length(side) > kTiny ? stepOffset : 0.0f;
    float risen = 0.0f;
    if (travel(kUp, rise + climb, risen, normal) && risen < rise) flags |= Above;
    // 2. Sideways, sliding along what is met.
    for (int i = 0; i < 4; ++i) {
        const float length = glm::length(side);
        if (length <= kTiny) break;
        const Vec3 dir = side / length;
        if (!travel(dir, length, moved, normal)) break;
        flags |= Sides;
        Vec3 along = normal;
        if (along.y < kWalkable) {
            along.y = 0.0f;
            const float l = glm::length(along);
            along = l > kTiny ? along / l : -dir;
        }
        side = dir * (length - moved);
        side -= along * glm::dot(side, along);
    }
    // 3. Down: the fall asked for, and back down by what the step climb rose.
    const float fall = std::max(-motion.y, 0.0f) + std::max(0.0f, risen - rise);
    if (travel(-kUp, fall, moved, normal)) flags |= Below;
    grounded_ = (flags & Below) != 0;
    transform().setPosition(transform().position() + (at - start));
    return flags;
}
