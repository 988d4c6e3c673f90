#include "engine/xr/StereoDisplay.h"

#include <cmath>

const char* stereoRenderingModeName(StereoRenderingMode mode) {
    switch (mode) {
        case StereoRenderingMode::MultiPass:
            return "MultiPass";
        case StereoRenderingMode::SinglePass:
            return "SinglePass";
        case StereoRenderingMode::SinglePassInstanced:
            return "SinglePassInstanced";
        case StereoRenderingMode::SinglePassMultiview:
            return "SinglePassMultiview";
    }
    // Reached only by a value outside the enum.
    return "MultiPass";
}

bool StereoDisplay::setEyeTextureResolutionScale(float scale) {
    if (!std::isfinite(scale) || scale <= 0.0f) return false;
    scale_ = scale;
    return true;
}

// Rounded to the nearest pixel: 1440 at scale 0.77 is 1108.8 and gives 1109. Zero while no device
// is open.
int StereoDisplay::eyeTextureWidth() const {
    return enabled_ ? static_cast<int>(std::lround(eyeWidth_ * scale_)) : 0;
}

int StereoDisplay::eyeTextureHeight() const {
    return enabled_ ? static_cast<int>(std::lround(eyeHeight_ * scale_)) : 0;
}

void StereoDisplay::open(std::string device, int eyeWidth, int eyeHeight, StereoRenderingMode mode) {
    enabled_ = true;
    device_ = std::move(device);
    eyeWidth_ = eyeWidth;
    eyeHeight_ = eyeHeight;
    mode_ = mode;
}

void StereoDisplay::close() {
    enabled_ = false;
    device_.clear();
    eyeWidth_ = eyeHeight_ = 0;
    tracksHead_ = false;
}
