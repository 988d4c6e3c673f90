#include "rig/VRMap.h"

#include "engine/math/Euler.h"

void VRMap::Map() {
    if (!VRTarget || !rigTarget) return;
    rigTarget->setPositionAndRotation(VRTarget->transformPoint(positionOffset),
                                      VRTarget->rotation() * fromEuler(rotationOffset));
}
