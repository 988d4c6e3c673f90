#include "rig/_VRMap.h"

#include "engine/math/Euler.h"

void _VRMap::Map() {
    if (!vrTarget || !ikTarget) return;
    ikTarget->setPositionAndRotation(vrTarget->transformPoint(trackingPositionOffset),
                                     vrTarget->rotation() * fromEuler(trackingRotationOffset));
}
