#include "engine/anim/TwoBoneIK.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Rotation.h"

namespace {
float angleBetweenDirections(Vec3 a, Vec3 b) {
    return std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f));
}
}  // namespace

TwoBoneIK TwoBoneIK::solve(Vec3 a, Vec3 b, Vec3 c, Vec3 t, Vec3 bendHint) {
    TwoBoneIK out;
    out.knee = b;
    out.ankle = c;
    const float lab = glm::length(b - a);
    const float lbc = glm::length(c - b);
    const Vec3 ac = c - a;
    if (lab < 1e-6f || lbc < 1e-6f || glm::length(ac) < 1e-6f) return out;
    // The distance the limb must span, within what it can.
    const float lat = std::clamp(glm::length(t - a), std::abs(lab - lbc) + 1e-5f, lab + lbc);

    // The bend plane's normal: the limb's own bend, or the hint's for a straight limb.
    Vec3 axis = glm::cross(ac, b - a);
    if (glm::length(axis) < 1e-6f * lab * glm::length(ac)) axis = glm::cross(ac, bendHint);
    if (glm::length(axis) < 1e-9f) axis = glm::cross(ac, Vec3(0.0f, 0.0f, 1.0f));
    if (glm::length(axis) < 1e-9f) axis = Vec3(1.0f, 0.0f, 0.0f);
    axis = glm::normalize(axis);

    // Angles at the hip (between hip-ankle and hip-knee) and at the knee, now and as they must be.
    const float hipNow = angleBetweenDirections(ac, b - a);
    const float kneeNow = angleBetweenDirections(a - b, c - b);
    const float hipWanted =
        std::acos(std::clamp((lbc * lbc - lab * lab - lat * lat) / (-2.0f * lab * lat), -1.0f, 1.0f));
    const float kneeWanted =
        std::acos(std::clamp((lat * lat - lab * lab - lbc * lbc) / (-2.0f * lab * lbc), -1.0f, 1.0f));

    // Bend: the hip turns the knee away from the hip-ankle line, the knee opens or closes. A positive turn
    // about `axis` opens the angle further.
    const Quat hipBend = glm::angleAxis(hipWanted - hipNow, axis);
    const Quat kneeBend = glm::angleAxis(kneeWanted - kneeNow, axis);
    const Vec3 b1 = a + hipBend * (b - a);
    const Vec3 c1 = b1 + kneeBend * (hipBend * (c - b));
    // Swing: the whole limb turns about the hip to point at the target.
    const Quat swing =
        glm::length(t - a) > 1e-6f ? fromToRotation(c1 - a, t - a) : Quat(1.0f, 0.0f, 0.0f, 0.0f);
    out.hipTurn = swing * hipBend;
    out.kneeTurn = swing * kneeBend * hipBend;
    out.knee = a + swing * (b1 - a);
    out.ankle = a + swing * (c1 - a);
    return out;
}
