#include "engine/xr/MockHmdLoader.h"

#include "engine/xr/StereoDisplay.h"

bool MockHmdLoader::initialize(std::string& /*why*/) {
    return true;
}

void MockHmdLoader::start(StereoDisplay& display) {
    display.open(name(), kEyeWidth, kEyeHeight, StereoRenderingMode::SinglePassInstanced);
}

void MockHmdLoader::stop(StereoDisplay& display) {
    display.close();
}
