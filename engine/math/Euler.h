#pragma once

#include "engine/math/MathTypes.h"

// Euler angles in degrees: roll about z first, then pitch about x, then yaw about y, so
// fromEuler(e) == yaw(e.y) * pitch(e.x) * roll(e.z). +90 about y turns +z to +x, about x turns +z to -y,
// about z turns +y to -x.
Quat fromEuler(Vec3 degrees);

// The angles of a rotation, each in [0, 360). Pitch comes back in [0, 90] or [270, 360); at straight up or
// down (pitch ±90), where yaw and roll turn about the same axis, all of the turn goes to yaw and roll is 0.
Vec3 toEuler(Quat rotation);

// The head's roll: the z angle of toEuler, less 360 when above 180, so in (-180, 180]; positive when the
// head tilts to the left.
float signedRoll(Quat rotation);
