#pragma once

#include "engine/math/MathTypes.h"

// The two-bone solve of a limb (hip, knee, ankle): the rotations that, applied to the hip and the knee,
// put the ankle on the target, or as close to it as the limb reaches (stretched straight toward it). The
// knee bends in the plane the limb bends in now, toward the side it points to; a straight limb bends
// toward `bendHint`. Lengths of the two bones are kept.
struct TwoBoneIK {
    // World (or model) rotations to multiply on the left of the hip's and the knee's current world
    // rotations. The knee's already includes the hip's turn.
    Quat hipTurn{1.0f, 0.0f, 0.0f, 0.0f};
    Quat kneeTurn{1.0f, 0.0f, 0.0f, 0.0f};
    // Where the knee and the ankle end up.
    Vec3 knee{0.0f};
    Vec3 ankle{0.0f};

    static TwoBoneIK solve(Vec3 hip, Vec3 knee, Vec3 ankle, Vec3 target, Vec3 bendHint);
};
