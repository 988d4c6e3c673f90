/*
 * Moves a value towards a target one step at a time, with the speed kept by the caller between
 * calls. The scalar and the vector version run the same steps: limit the distance, advance the
 * spring, then stop at the target if it was passed.
 */
#include "engine/math/SmoothDamp.h"

#include <algorithm>
#include <cmath>

namespace {

// The spring's decay over one step, exp(-omega * dt) to within a fraction of a percent.
float decay(float x) {
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

}  // namespace

float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float e = decay(omega * deltaTime);

    // A maxSpeed of 10 and a smoothTime of 0.5 let the spring see at most 5 units; goal is then a
    // nearer target.
    const float maxChange = std::max(0.0f, maxSpeed) * smoothTime;
    const float change = std::clamp(current - target, -maxChange, maxChange);
    const float goal = current - change;

    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float output = goal + (change + temp) * e;

    // Positive when output lies beyond target as seen from current.
    if ((target - current) * (output - target) > 0.0f) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float e = decay(omega * deltaTime);

    Vec3 change = current - target;
    const float maxChange = std::max(0.0f, maxSpeed) * smoothTime;
    const float distance = glm::length(change);
    // Scales the whole vector, so the limit keeps its direction.
    if (distance > maxChange) change *= maxChange / distance;
    const Vec3 goal = current - change;

    const Vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    Vec3 output = goal + (change + temp) * e;

    if (glm::dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = Vec3(0.0f);
    }
    return output;
}
