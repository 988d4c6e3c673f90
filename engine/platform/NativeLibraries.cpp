/*
 * Keeps one entry for each library name, made at its first request or provided from outside, and
 * answers later requests from it.
 */
#include "engine/platform/NativeLibraries.h"

NativeLibraries::NativeLibraries(std::filesystem::path folder) : folder_(std::move(folder)) {
}

NativeLibrary* NativeLibraries::load(std::string_view name) {
    auto it = libraries_.find(name);
    if (it == libraries_.end()) {
        Entry entry;
        entry.library = NativeLibrary::open(name, folder_, entry.problem);
        // A failed open is stored too, as a null library with its problem, so it is not tried
        // again.
        it = libraries_.emplace(std::string(name), std::move(entry)).first;
    }
    return it->second.library.get();
}

NativeLibrary* NativeLibraries::loaded(std::string_view name) const {
    auto it = libraries_.find(name);
    return it == libraries_.end() ? nullptr : it->second.library.get();
}

std::string NativeLibraries::problem(std::string_view name) const {
    auto it = libraries_.find(name);
    return it == libraries_.end() ? std::string() : it->second.problem;
}

void NativeLibraries::provide(std::unique_ptr<NativeLibrary> library) {
    std::string name = library->name();
    // Replaces any earlier entry and destroys its library, so pointers to that one end here.
    libraries_[name] = Entry{std::move(library), {}};
}
