#pragma once

#include <array>

#include "engine/render/EyeView.h"

class Camera;

// Where a stereo camera's eyes come from when a head-mounted display reports its own (its views of the
// frame, relative to the head). Set on the StereoEyes service by the display while it runs.
class EyeViewSource {
public:
    virtual ~EyeViewSource() = default;
    // Fills both eyes (0 left, 1 right) for this frame; false when the display has none to give (the
    // simulated eyes are used then).
    virtual bool eyeViews(const Camera& camera, std::array<EyeView, 2>& eyes) = 0;
};
