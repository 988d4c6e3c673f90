#pragma once

#include "engine/math/MathTypes.h"

// Rotations as unit quaternions; angles in degrees.

// A turn of `degrees` about `axis` (need not be unit length; a zero axis gives the identity).
Quat angleAxisDegrees(float degrees, Vec3 axis);

// The rotation whose +z is `forward` and whose +y is as close to `up` as possible (right = cross(up,
// forward)). A zero forward gives the identity. A forward parallel to up gives the smallest turn from +z to
// forward.
Quat lookRotation(Vec3 forward, Vec3 up = Vec3(0.0f, 1.0f, 0.0f));

// The smallest turn taking direction `from` to direction `to`. Opposite directions turn 180 about an axis
// perpendicular to `from` (the y axis when `from` lies in the horizontal plane); a zero vector gives the
// identity.
Quat fromToRotation(Vec3 from, Vec3 to);

// Interpolation along the shorter arc; t is limited to [0, 1]. slerp keeps a constant angular speed,
// nlerp is the cheaper normalised linear blend.
Quat slerp(Quat a, Quat b, float t);
Quat nlerp(Quat a, Quat b, float t);

// The angle of the turn between two rotations, in [0, 180].
float angleBetween(Quat a, Quat b);
