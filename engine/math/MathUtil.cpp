/*
 * Scalar helpers for interpolation, stepping, cycling and angles in degrees, without shared state;
 * deltaAngle() builds on wrapDegrees() and pingPong() on repeat().
 */
#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cmath>

float clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}

float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}

float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float inverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return clamp01((value - a) / (b - a));
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + std::copysign(maxDelta, target - current);
}

float repeat(float t, float length) {
    // Rounding down keeps negative input in range: t = -1 with length 3 gives 2.
    const float r = t - std::floor(t / length) * length;
    return std::clamp(r, 0.0f, length);
}

float pingPong(float t, float length) {
    const float r = repeat(t, length * 2.0f);
    return length - std::fabs(r - length);
}

float wrapDegrees(float degrees) {
    const float r = static_cast<float>(std::fmod(static_cast<double>(degrees), 360.0));
    const float wrapped = r < 0.0f ? r + 360.0f : r;
    // A tiny negative angle plus 360 rounds to 360 in float, so it is folded to 0.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

float deltaAngle(float current, float target) {
    float delta = wrapDegrees(target - current);
    // From 350 to 10, wrapping -340 gives 20; from 10 to 350, 340 becomes -20.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}
