#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Transform;

// One of a teleporter pair: a collider entering this object's trigger volume goes to layer 9 (which
// passes the walls that stop layer 8), one leaving it to layer 8; an object that is behind the
// volume's plane (its local z below 0, the front being +z) at a physics step is moved to the partner, its
// pose relative to the plane kept and turned by a half turn, so it comes out in front of the partner.
class Teleporter : public Behaviour {
public:
    static constexpr int kInsideLayer = 9;
    static constexpr int kOutsideLayer = 8;

    Ref<Teleporter> Other;

    static void describe(TypeBuilder<Teleporter>& t) { t.field("Other", &Teleporter::Other); }

protected:
    void triggerEnter(Collider& other) override;
    void triggerStay(Collider& other) override;
    void triggerExit(Collider& other) override;

private:
    void Teleport(Transform& object);
};
