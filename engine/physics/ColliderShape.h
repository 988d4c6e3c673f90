#pragma once

#include "engine/math/MathTypes.h"

// A collider's shape placed in the world, with its object's pose and scale applied: what rays, overlap
// tests and the simulation work on.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };

    Kind kind = Kind::Sphere;
    Vec3 center{0.0f};                      // world position of the shape's centre
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // world rotation of the shape's axes
    Vec3 halfExtents{0.0f};                 // box: half its size along its own axes
    float radius = 0.0f;                    // sphere and capsule
    float halfHeight = 0.0f;                // capsule: half the length of the segment between its caps
    int axis = 1;                           // capsule: its segment lies along local x (0), y (1) or z (2)

    // Capsule: the world direction of its segment.
    Vec3 axisDirection() const {
        Vec3 a(0.0f);
        a[axis] = 1.0f;
        return rotation * a;
    }
};
