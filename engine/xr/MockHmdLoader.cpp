#include "engine/xr/MockHmdLoader.h"

#include "engine/xr/StereoDisplay.h"

bool MockHmdLoader::initialize(std::string& /*why*/) {
    return true;
}

bool MockHmdLoader::start(StereoDisplay& display, std::string& /*why*/) {
    display.open(name(), kEyeWidth, kEyeHeight, StereoRenderingMode::MultiPass);
    return true;
}

void MockHmdLoader::stop(StereoDisplay& display) {
    display.close();
}
