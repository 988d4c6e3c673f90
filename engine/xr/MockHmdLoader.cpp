#include "engine/xr/MockHmdLoader.h"

#include "engine/core/World.h"
#include "engine/render/RenderService.h"
#include "engine/xr/StereoDisplay.h"

bool MockHmdLoader::initialize(std::string& /*why*/) {
    return true;
}

bool MockHmdLoader::start(StereoDisplay& display, std::string& /*why*/) {
    const RenderService* render = world_ ? world_->service<RenderService>() : nullptr;
    if (render && render->screenWidth() >= 2 && render->screenHeight() >= 1)
        display.open(name(), render->screenWidth() / 2, render->screenHeight(),
                     StereoRenderingMode::SinglePassInstanced);
    else
        display.open(name(), kEyeWidth, kEyeHeight, StereoRenderingMode::SinglePassInstanced);
    return true;
}

void MockHmdLoader::stop(StereoDisplay& display) {
    display.close();
}
