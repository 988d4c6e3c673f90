#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"

// A tracked source (the head camera or a tracked hand) and the rig target that is moved onto it: the
// target takes the source's position with an offset in the source's own axes, and the source's rotation
// times an extra rotation.
class VRMap {
public:
    Ref<Transform> VRTarget;
    Ref<Transform> rigTarget;
    Vec3 positionOffset{0.0f};  // in the source's local units
    Vec3 rotationOffset{0.0f};  // euler degrees

    // Moves rigTarget onto VRTarget; nothing when either is missing.
    void Map();

    template <class Builder>
    static void describe(Builder& t) {
        t.field("VRTarget", &VRMap::VRTarget)
            .field("rigTarget", &VRMap::rigTarget)
            .field("positionOffset", &VRMap::positionOffset)
            .field("rotationOffset", &VRMap::rotationOffset);
    }
};
