#pragma once

#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/ValueChecks.h"

class Rigidbody;

// The base of the colliders: a shape on its object, on the object's layer, that rays hit and bodies
// touch; a trigger only reports what enters, stays in and leaves it. A collider on an object with a
// rigid body, or below one, moves with that body. A disabled collider, or one on an inactive object, is not
// in the simulation.
class Collider : public Behaviour {
public:
    bool isTrigger = false;
    Vec3 center{0.0f};  // in the object's local space

    // What a collider's shape is made of, in its object's local space (before pose and scale).
    struct Params {
        enum class Kind { Box, Sphere, Capsule, Character } kind = Kind::Box;
        Vec3 center{0.0f};
        Vec3 size{0.0f};  // box
        float radius = 0.0f;
        float height = 0.0f;
        int direction = 1;  // capsule axis: 0 x, 1 y, 2 z
        bool trigger = false;
        bool operator==(const Params&) const = default;
    };
    virtual Params params() const = 0;

    // The shape in the world, from the object's current pose and scale.
    ColliderShape worldShape() const;

    // The rigid body this collider moves with (on its object or the nearest above it), once the
    // simulation has taken the collider in; nullptr for a collider that stands still.
    Rigidbody* attachedRigidbody() const { return attached_.get(); }

    Enrolment* enrolment() const override;

protected:
    // The fields every collider shares.
    template <class T>
    static void describeCommon(TypeBuilder<T>& t) {
        t.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center);
    }

private:
    friend class BulletScene;
    Ref<Rigidbody> attached_;
};
