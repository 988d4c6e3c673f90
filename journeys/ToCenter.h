#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Rigidbody;

// A spring that pulls its object's rigid body toward the world's z axis, so that a flight down a tube
// along z keeps to its middle: each frame the continuous force multi × (−x, −y, 0), with (x, y, z) the
// object's position.
class ToCenter : public Behaviour {
public:
    float multi = 0.0f;  // force per metre away from the z axis

    static void describe(TypeBuilder<ToCenter>& t) { t.field("multi", &ToCenter::multi); }

protected:
    void start() override;
    void update() override;

private:
    Ref<Rigidbody> body_;  // on this object, found at start
};
