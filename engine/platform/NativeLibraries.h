#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/NativeLibrary.h"

// The native libraries of one run, loaded by name from one folder (the program's own library folder) at
// their first request and kept until the run ends. A library that cannot be loaded is asked for once; its
// problem stays readable.
class NativeLibraries {
public:
    explicit NativeLibraries(std::filesystem::path folder = NativeLibrary::programLibraryFolder());

    const std::filesystem::path& folder() const { return folder_; }

    // The library of that name, or null (see problem()).
    NativeLibrary* load(std::string_view name);
    // The library if it has been loaded already; never loads.
    NativeLibrary* loaded(std::string_view name) const;
    // Why the library of that name could not be loaded; empty when it was, or was never asked for.
    std::string problem(std::string_view name) const;

    // Serves the library's name with it from now on, in place of a file (an in-process library).
    void provide(std::unique_ptr<NativeLibrary> library);

private:
    struct Entry {
        std::unique_ptr<NativeLibrary> library;
        std::string problem;
    };

    std::filesystem::path folder_;
    std::map<std::string, Entry, std::less<>> libraries_;
};
