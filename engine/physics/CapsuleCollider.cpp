/*
 * Copies the capsule's fields, unscaled, into the Params from which worldShape builds the shape.
 */
#include "engine/physics/CapsuleCollider.h"

Collider::Params CapsuleCollider::params() const {
    Params p;
    p.kind = Params::Kind::Capsule;
    p.center = center;
    p.radius = radius;
    p.height = height;
    p.direction = direction;
    p.trigger = isTrigger;
    return p;
}
