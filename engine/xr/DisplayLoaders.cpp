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
    std::string why;
    running_ = true;
    if (!active_->start(display_, why)) {
        running_ = false;
        replaceActive("cannot start: " + why, true);
    }
}

void DisplayLoaders::loseActive(const std::string& why) {
    if (!active_) return;
    if (running_) active_->stop(display_);
    replaceActive(why, running_);
}

void DisplayLoaders::replaceActive(const std::string& why, bool run) {
    const std::string lost = active_->name();
    size_t next = 0;
    while (next < loaders_.size() && loaders_[next].get() != active_)
        ++next;
    active_->deinitialize();
    active_ = nullptr;
    running_ = false;
    for (++next; next < loaders_.size(); ++next) {
        DisplayLoader& candidate = *loaders_[next];
        std::string ignored;
        if (!candidate.initialize(ignored)) continue;
        if (run && !candidate.start(display_, ignored)) {
            candidate.deinitialize();
            continue;
        }
        active_ = &candidate;
        running_ = run;
        break;
    }
    log_.warning("display loader " + lost + ": " + why + "; " +
                 (active_ ? std::string(active_->name()) + " takes over"
                          : std::string("no display loader takes over")));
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

std::unique_ptr<DisplayLoader> makeDisplayLoader(std::string_view name, World* world) {
    if (name == "MockHMD") return std::make_unique<MockHmdLoader>(world);
    if (name == "OpenXR") return std::make_unique<OpenXrLoader>(world);
    return nullptr;
}

// Keep in step with the names makeDisplayLoader compares against.
std::string knownDisplayLoaders() {
    return "MockHMD, OpenXR";
}
