#pragma once

#include "engine/math/MathTypes.h"

// One joint's pose relative to its parent: position, rotation, scale.
struct JointPose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
};
