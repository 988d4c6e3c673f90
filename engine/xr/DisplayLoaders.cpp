/*
 * Runs the chosen display loader through its life: initialise, start, stop, deinitialise. Calls
 * that do not fit the current state do nothing, so repeating them is harmless.
 */
#include "engine/xr/DisplayLoaders.h"

#include "engine/core/Logger.h"
#include "engine/xr/MockHmdLoader.h"
#include "engine/xr/OpenXrLoader.h"
#include "engine/xr/StereoDisplay.h"

DisplayLoaders::~DisplayLoaders() {
    // Runs while the loader list still exists, so the active pointer is valid here.
    deinitializeLoader();
}

bool DisplayLoaders::initializeLoaderSync() {
    if (active_) return true;
    for (const auto& loader : loaders_) {
        std::string why;
        if (loader->initialize(why)) {
            // A borrowed pointer; the list keeps ownership.
            active_ = loader.get();
            log_.info(std::string("display loader ") + loader->name() + " initialised");
            return true;
        }
        log_.warning(std::string("display loader ") + loader->name() + " failed: " + why);
    }
    log_.warning("no display loader initialised");
    return false;
}

void DisplayLoaders::startSubsystems() {
    if (!active_ || running_) return;
    active_->start(display_);
    running_ = true;
}

void DisplayLoaders::stopSubsystems() {
    if (!active_ || !running_) return;
    active_->stop(display_);
    running_ = false;
}

void DisplayLoaders::deinitializeLoader() {
    if (!active_) return;
    // Must come before the active pointer is cleared, because stopping needs it.
    stopSubsystems();
    active_->deinitialize();
    active_ = nullptr;
}

std::unique_ptr<DisplayLoader> makeDisplayLoader(std::string_view name) {
    if (name == "MockHMD") return std::make_unique<MockHmdLoader>();
    if (name == "OpenXR") return std::make_unique<OpenXrLoader>();
    return nullptr;
}

// Keep in step with the names makeDisplayLoader compares against.
std::string knownDisplayLoaders() {
    return "MockHMD, OpenXR";
}
