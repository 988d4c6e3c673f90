/*
 * Copies the box's current fields, which BulletScene compares to spot changes.
 */
#include "engine/physics/BoxCollider.h"

Collider::Params BoxCollider::params() const {
    Params p;
    p.kind = Params::Kind::Box;
    p.center = center;
    p.size = size;
    p.trigger = isTrigger;
    return p;
}
