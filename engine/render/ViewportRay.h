#pragma once

#include "engine/math/MathTypes.h"

class Camera;

// A ray from a camera's position through a point of its viewport: (0, 0) the bottom left corner, (1, 1)
// the top right one, (0.5, 0.5) the centre, which is along the camera's forward axis.
struct ViewportRay {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

// The camera's picture has the aspect of its target texture, else of the world's screen (one eye of it
// for a stereo camera), else 1.
ViewportRay viewportPointToRay(const Camera& camera, Vec2 viewportPoint);
