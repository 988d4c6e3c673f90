/*
 * Copies the sphere's present fields into a new Params, unscaled.
 */
#include "engine/physics/SphereCollider.h"

Collider::Params SphereCollider::params() const {
    Params p;
    p.kind = Params::Kind::Sphere;
    p.center = center;
    p.radius = radius;
    p.trigger = isTrigger;
    return p;
}
