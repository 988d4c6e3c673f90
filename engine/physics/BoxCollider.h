#pragma once

#include <algorithm>

#include "engine/physics/Collider.h"

// A box of `size` around `center`, in its object's local space.
class BoxCollider : public Collider {
public:
    Vec3 size{1.0f};

    Params params() const override;

    static void describe(TypeBuilder<BoxCollider>& t) {
        describeCommon(t);
        t.field("size", &BoxCollider::size).check("size", [](const BoxCollider& c) {
            return mustNotBeNegative(std::min({c.size.x, c.size.y, c.size.z}));
        });
    }
};
