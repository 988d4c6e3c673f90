#pragma once

#include "engine/math/MathTypes.h"

// One eye of a stereo head, relative to the head (the stereo camera's object): where it sits and how it
// turns in the head's frame, and its field of view as the tangents of the four half-angles (all positive
// for a view that contains its own axis). A head-mounted display reports these per frame; without one
// the simulated head has two parallel eyes 64 mm apart with the camera's own vertical field of view.
struct EyeView {
    static constexpr float kSimulatedSeparation = 0.064f;  // metres between the simulated eyes

    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float tanLeft = 1.0f;
    float tanRight = 1.0f;
    float tanUp = 1.0f;
    float tanDown = 1.0f;

    // The simulated head's eye (0 left, 1 right): half the separation to its side, looking straight
    // ahead with a symmetric view of the vertical field of view (degrees) at the picture's aspect.
    static EyeView simulated(int eye, float fieldOfView, float aspect);
};
