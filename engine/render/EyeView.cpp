#include "engine/render/EyeView.h"

#include <algorithm>
#include <cmath>

EyeView EyeView::simulated(int eye, float fieldOfView, float aspect) {
    EyeView v;
    v.position = Vec3(eye == 0 ? -kSimulatedSeparation * 0.5f : kSimulatedSeparation * 0.5f, 0.0f, 0.0f);
    const float halfHeight = std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f);
    const float halfWidth = halfHeight * (aspect > 0.0f ? aspect : 1.0f);
    v.tanUp = v.tanDown = halfHeight;
    v.tanLeft = v.tanRight = halfWidth;
    return v;
}
