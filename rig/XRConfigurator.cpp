/*
 * Sets up the stereo display once at creation; with no display, or a disabled one, it neither
 * scales nor logs.
 */
#include "rig/XRConfigurator.h"

#include <string>

#include "engine/core/World.h"
#include "engine/xr/StereoDisplay.h"

void XRConfigurator::awake() {
    auto* display = world().service<StereoDisplay>();
    if (!display || !display->enabled()) return;
    display->setEyeTextureResolutionScale(1.0f);
    log().info(std::string("Current Stereo Rendering Mode: ") +
               stereoRenderingModeName(display->stereoRenderingMode()));
}
