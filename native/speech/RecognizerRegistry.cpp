/*
 * Turns owned recognisers into opaque numeric handles and back; a handle is only ever a map key
 * and is never dereferenced.
 */
#include "RecognizerRegistry.h"

namespace stillroom::speech {

RecognizerRegistry& RecognizerRegistry::instance() {
    static RecognizerRegistry registry;
    return registry;
}

void* RecognizerRegistry::add(std::unique_ptr<Recognizer> recognizer) {
    // Counting starts at 1, because last_ begins at 0, so a null handle matches no entry.
    const std::uintptr_t id = ++last_;
    live_.emplace(id, std::move(recognizer));
    return reinterpret_cast<void*>(id);
}

Recognizer* RecognizerRegistry::find(void* handle) const {
    auto it = live_.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == live_.end() ? nullptr : it->second.get();
}

std::unique_ptr<Recognizer> RecognizerRegistry::remove(void* handle) {
    auto it = live_.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == live_.end()) return nullptr;
    auto recognizer = std::move(it->second);
    live_.erase(it);
    return recognizer;
}

}  // namespace stillroom::speech
