#pragma once

#include "engine/math/MathTypes.h"

// Where a moving shape first touches a solid collider.
struct SweepHit {
    float distance = 0.0f;  // how far the shape travels before it touches
    Vec3 normal{0.0f};      // of the surface touched, pointing back against the motion
};
