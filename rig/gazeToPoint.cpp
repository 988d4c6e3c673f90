#include "rig/gazeToPoint.h"

#include "engine/core/RayQuery.h"
#include "engine/core/World.h"
#include "engine/math/Euler.h"
#include "practices/MissingReference.h"

void gazeToPoint::start() {
    if (!HitPoint) logMissingReference(*this, "gazeToPoint", "HitPoint");
    if (!AAA) logMissingReference(*this, "gazeToPoint", "AAA");
}

void gazeToPoint::update() {
    const Transform& self = transform();
    if (const RayQuery* rays = world().service<RayQuery>()) {
        if (auto hit = rays->raycast(self.position(), self.forward(), RayQuery::kUnlimited, LM);
            hit && HitPoint)
            HitPoint->setPosition(hit->point);
    }
    float roll = signedRoll(self.rotation());
    if (roll < -limit)
        roll = -limit;
    else if (roll > limit)
        roll = limit;
    a = roll;
    if (AAA) AAA->rotationOffset = Vec3(0.0f, 0.0f, a);
}
