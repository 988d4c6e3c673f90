#include "engine/math/Euler.h"

#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/math/Rotation.h"

Quat fromEuler(Vec3 degrees) {
    const Quat yaw = angleAxisDegrees(degrees.y, Vec3(0.0f, 1.0f, 0.0f));
    const Quat pitch = angleAxisDegrees(degrees.x, Vec3(1.0f, 0.0f, 0.0f));
    const Quat roll = angleAxisDegrees(degrees.z, Vec3(0.0f, 0.0f, 1.0f));
    return yaw * pitch * roll;
}

Vec3 toEuler(Quat rotation) {
    // Work on the rotation matrix in double: R = Ry(yaw) * Rx(pitch) * Rz(roll), whose entries give
    //   m12 = -sin(pitch), m02 = sin(yaw) cos(pitch), m22 = cos(yaw) cos(pitch).
    double w = rotation.w, x = rotation.x, y = rotation.y, z = rotation.z;
    const double n = std::sqrt(w * w + x * x + y * y + z * z);
    if (n == 0.0 || !std::isfinite(n)) return Vec3(0.0f);
    w /= n;
    x /= n;
    y /= n;
    z /= n;
    const double m00 = 1.0 - 2.0 * (y * y + z * z);
    const double m01 = 2.0 * (x * y - w * z);
    const double m02 = 2.0 * (x * z + w * y);
    const double m12 = 2.0 * (y * z - w * x);
    const double m20 = 2.0 * (x * z - w * y);
    const double m21 = 2.0 * (y * z + w * x);
    const double m22 = 1.0 - 2.0 * (x * x + y * y);

    const double cosPitch = std::sqrt(m02 * m02 + m22 * m22);
    const double pitch = std::atan2(-m12, cosPitch);
    double yaw = 0.0;
    double roll = 0.0;
    if (cosPitch < 1e-6) {
        // Straight up or down: R = Ry(yaw) * Rx(±90), whose first column is (cos yaw, 0, -sin yaw).
        yaw = std::atan2(-m20, m00);
    } else {
        yaw = std::atan2(m02, m22);
        // Roll from Ry(yaw)^T * R = Rx * Rz, whose first row is (cos roll, -sin roll, 0). Taking it after yaw
        // keeps the pair consistent even when yaw is poorly conditioned near straight up or down.
        const double sy = std::sin(yaw), cy = std::cos(yaw);
        roll = std::atan2(sy * m21 - cy * m01, cy * m00 - sy * m20);
    }
    constexpr double kDegrees = 180.0 / 3.14159265358979323846;
    return Vec3(wrapDegrees(static_cast<float>(pitch * kDegrees)),
                wrapDegrees(static_cast<float>(yaw * kDegrees)),
                wrapDegrees(static_cast<float>(roll * kDegrees)));
}

float signedRoll(Quat rotation) {
    float r = toEuler(rotation).z;
    return r > 180.0f ? r - 360.0f : r;
}
