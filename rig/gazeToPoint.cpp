/*
 * Does two independent jobs a frame, the marker and the roll, so a missing reference for one does
 * not stop the other.
 */
#include "rig/gazeToPoint.h"

#include "engine/core/World.h"
#include "engine/math/Euler.h"
#include "engine/physics/Physics.h"
#include "practices/MissingReference.h"

void gazeToPoint::start() {
    if (!HitPoint) logMissingReference(*this, "gazeToPoint", "HitPoint");
    if (!AAA) logMissingReference(*this, "gazeToPoint", "AAA");
}

void gazeToPoint::update() {
    const Transform& self = transform();
    RaycastHit hit;
    // The null check must come first, and `hit` is read only after a successful cast.
    if (Physics* physics = world().service<Physics>();
        physics && physics->raycast(self.position(), self.forward(), hit, Physics::kUnlimited, LM) &&
        HitPoint)
        HitPoint->setPosition(hit.point);
    // With the default limit, a roll of 35 becomes 20 and -35 becomes -20.
    float roll = signedRoll(self.rotation());
    if (roll < -limit)
        roll = -limit;
    else if (roll > limit)
        roll = limit;
    a = roll;
    if (AAA) AAA->rotationOffset = Vec3(0.0f, 0.0f, a);
}
