/*
 * Builds and blends unit quaternions from axes, directions and other rotations. The builders check
 * lengths as !(length > kEpsilon), which also catches NaN, and return the identity instead of
 * dividing by zero. lookRotation falls back on fromToRotation, and slerp on nlerp, where their own
 * formulas lose precision.
 */
#include "engine/math/Rotation.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kEpsilon = 1e-6f;

// A unit vector perpendicular to v (v non-zero).
Vec3 anyPerpendicular(Vec3 v) {
    // The y axis serves unless v lies within about 26 degrees of it, where the cross product would
    // get short.
    const Vec3 axis =
        std::fabs(v.y) < 0.9f * glm::length(v) ? Vec3(0.0f, 1.0f, 0.0f) : Vec3(1.0f, 0.0f, 0.0f);
    const Vec3 c = glm::cross(v, axis);
    return glm::cross(c, v) / glm::length(glm::cross(c, v));
}

}  // namespace

Quat angleAxisDegrees(float degrees, Vec3 axis) {
    const float length = glm::length(axis);
    if (!(length > kEpsilon)) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::angleAxis(glm::radians(degrees), axis / length);
}

Quat fromToRotation(Vec3 from, Vec3 to) {
    const float lengths = glm::length(from) * glm::length(to);
    if (!(lengths > kEpsilon)) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    const float cosine = glm::dot(from, to) / lengths;
    // Near a half turn both 1 + cosine and the cross product vanish, so the 180 degree turn (w =
    // 0) is built directly.
    if (cosine < -1.0f + 1e-6f) return Quat(0.0f, anyPerpendicular(from));
    // Half-way construction: q = (1 + cos, sin * axis), normalised.
    const Vec3 axis = glm::cross(from, to) / lengths;
    return glm::normalize(Quat(1.0f + cosine, axis.x, axis.y, axis.z));
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    const float length = glm::length(forward);
    if (!(length > kEpsilon)) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    const Vec3 f = forward / length;
    const Vec3 side = glm::cross(up, f);
    const float sideLength = glm::length(side);
    if (!(sideLength > kEpsilon)) return fromToRotation(Vec3(0.0f, 0.0f, 1.0f), f);
    const Vec3 right = side / sideLength;
    const Vec3 trueUp = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

Quat nlerp(Quat a, Quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // b and -b are the same rotation; the sign with the positive dot gives the shorter arc.
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(a * (1.0f - t) + b * t);
}

Quat slerp(Quat a, Quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float cosine = glm::dot(a, b);
    if (cosine < 0.0f) {
        b = -b;
        cosine = -cosine;
    }
    // Below about 1.8 degrees between the quaternions sin(angle) nears 0, so dividing by it is
    // avoided.
    if (cosine > 0.9995f) return nlerp(a, b, t);
    const float angle = std::acos(cosine);
    const float s = std::sin(angle);
    return glm::normalize(a * (std::sin((1.0f - t) * angle) / s) + b * (std::sin(t * angle) / s));
}

float angleBetween(Quat a, Quat b) {
    // The relative turn's half angle from its vector and scalar parts, accurate near 0 as well as near 180.
    const Quat d = glm::inverse(a) * b;
    const float half = std::atan2(glm::length(Vec3(d.x, d.y, d.z)), std::fabs(d.w));
    return glm::degrees(2.0f * half);
}
