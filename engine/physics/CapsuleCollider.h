/*
 * Holds a capsule's dimensions in local space, hands them to the base class through params, and
 * describes them with checks on their ranges.
 */
#pragma once

#include "engine/core/Format.h"
#include "engine/physics/Collider.h"

// A capsule around `center`: `height` from end to end (caps included) along the local axis `direction`
// (0 x, 1 y, 2 z), `radius` around it.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    Params params() const override;

    static void describe(TypeBuilder<CapsuleCollider>& t) {
        describeCommon(t);
        t.field("radius", &CapsuleCollider::radius)
            .field("height", &CapsuleCollider::height)
            .field("direction", &CapsuleCollider::direction)
            .check("radius", [](const CapsuleCollider& c) { return mustNotBeNegative(c.radius); })
            .check("height",
                   [](const CapsuleCollider& c) -> std::string {
                       // At radius 0.5 the height must be at least 1; at exactly 1, with scale 1,
                       // worldShape gets a segment of length 0 and the capsule is a sphere.
                       if (c.height >= 2.0f * c.radius) return "";
                       return "must be at least the diameter " + formatFloat(2.0f * c.radius) + ", got " +
                              formatFloat(c.height);
                   })
            .check("direction", [](const CapsuleCollider& c) -> std::string {
                // worldShape clamps the axis to this same range, because it indexes a vector's
                // components with it.
                if (c.direction >= 0 && c.direction <= 2) return "";
                return "must be 0 (x), 1 (y) or 2 (z), got " + std::to_string(c.direction);
            });
    }
};
