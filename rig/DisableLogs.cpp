#include "rig/DisableLogs.h"

#include "engine/core/World.h"
#include "engine/xr/DisplayLoaders.h"

void DisableLogs::awake() {
    log().setEnabled(false);
    if (auto* manager = world().service<DisplayLoaders>()) {
        // Whether a loader came up is not asked: the start request follows in any case.
        manager->initializeLoaderSync();
        manager->startSubsystems();
    }
}

void DisableLogs::onDestroy() {
    auto* manager = world().service<DisplayLoaders>();
    if (!manager || !manager->activeLoader()) return;
    manager->stopSubsystems();
    manager->deinitializeLoader();
}
