#pragma once

#include "engine/math/MathTypes.h"

// A critically damped spring towards target (the Game Programming Gems 4 approximation). `velocity` carries
// the spring's speed from call to call; smoothTime is roughly the time to reach the target; the speed is
// limited to maxSpeed (pass std::numeric_limits<float>::infinity() for no limit). The result never passes
// the target. A deltaTime of 0 or less leaves current and velocity as they are.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed, float deltaTime);
