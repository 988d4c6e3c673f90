/*
 * Copies the capture device names into the dropdown, so an option's position equals the device's
 * index in devices().
 */
#include "voice/GetAvailableMicrophones.h"

#include "engine/audio/Microphone.h"
#include "engine/core/World.h"
#include "engine/ui/Dropdown.h"

void GetAvailableMicrophones::start() {
    const auto* microphone = world().service<Microphone>();
    std::vector<std::string> names = microphone ? microphone->devices() : std::vector<std::string>();
    auto* dropdown = getComponent<Dropdown>();
    if (!dropdown) return;
    // Without a microphone service, names is empty and the dropdown ends up empty.
    dropdown->options.clear();
    for (std::string& name : names)
        dropdown->options.push_back(std::move(name));
}
