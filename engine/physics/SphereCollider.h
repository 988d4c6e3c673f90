#pragma once

#include "engine/physics/Collider.h"

// A sphere around `center`; its radius grows with the largest of the object's scale axes.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    Params params() const override;

    static void describe(TypeBuilder<SphereCollider>& t) {
        describeCommon(t);
        t.field("radius", &SphereCollider::radius).check("radius", [](const SphereCollider& c) {
            return mustNotBeNegative(c.radius);
        });
    }
};
