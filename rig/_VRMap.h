#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"

// The IK rig's mapping of a tracked source onto an avatar's IK target: the target takes the source's
// position with an offset in the source's own axes, and the source's rotation times an extra rotation.
class _VRMap {
public:
    Ref<Transform> vrTarget;
    Ref<Transform> ikTarget;
    Vec3 trackingPositionOffset{0.0f};  // in the source's local units
    Vec3 trackingRotationOffset{0.0f};  // euler degrees

    // Moves ikTarget onto vrTarget; nothing when either is missing.
    void Map();

    template <class Builder>
    static void describe(Builder& t) {
        t.field("vrTarget", &_VRMap::vrTarget)
            .field("ikTarget", &_VRMap::ikTarget)
            .field("trackingPositionOffset", &_VRMap::trackingPositionOffset)
            .field("trackingRotationOffset", &_VRMap::trackingRotationOffset);
    }
};
