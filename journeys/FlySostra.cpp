#include "journeys/FlySostra.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Euler.h"

namespace {
// v limited to [lo, hi]; a bound set the wrong way round gives lo for values below it and hi otherwise.
float limited(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}
}  // namespace

void FlySostra::update() {
    Transform& t = transform();
    if (fly) {
        const float r = signedRoll(t.rotation());
        ea = r;
        if (r > kDeadZone)
            speedDiff = -std::fabs(r) / kRollPerRate;
        else if (r < -kDeadZone)
            speedDiff = std::fabs(r) / kRollPerRate;
        speed = limited(speed + speedDiff, 0.0f, maxSpeed);
        t.setPosition(t.position() + t.forward() * (speed * multi));
    }
    const Vec3 p = t.position();
    const Vec3 boxed(limited(p.x, -limit, limit), limited(p.y, kFloor, limit), limited(p.z, -limit, limit));
    if (boxed != p) t.setPosition(boxed);
}
