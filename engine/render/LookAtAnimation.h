#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// Turns its object to face a target late in each frame, then further by rotationOffset (euler degrees,
// in the object's own frame). Without a target, or on it, the object keeps its rotation.
class LookAtAnimation : public Behaviour {
public:
    Ref<Transform> target;
    Vec3 rotationOffset{0.0f};

    static void describe(TypeBuilder<LookAtAnimation>& t) {
        t.field("target", &LookAtAnimation::target).field("rotationOffset", &LookAtAnimation::rotationOffset);
    }

protected:
    void lateUpdate() override;
};
