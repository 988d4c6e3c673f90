#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Named text resources, read by bundle name and entry name.
//
// A bundle is a folder below a resource root; each entry is one file in it named after the entry with the
// extension ".txt": the entry "EngDictionary" of the bundle "Ulmavox.Dictionaries" is the file
// <root>/Ulmavox.Dictionaries/EngDictionary.txt. The roots are searched in order and the first root that
// holds the file wins, so a text installed under content/Resources overrides one generated at build time.
//
// Bundle and entry names are plain names: letters, digits, '_', '-' and '.', not starting with '.'.
// Anything else ('/', '\\', "..", an empty name) is refused, so no name reaches outside its bundle folder.
class ResourceBundles {
public:
    static constexpr std::string_view entryExtension = ".txt";

    explicit ResourceBundles(std::vector<std::filesystem::path> roots);

    // <contentRoot>/Resources first, then generatedRoot().
    static std::vector<std::filesystem::path> defaultRoots(const std::filesystem::path& contentRoot);

    // Where the build writes generated bundles (<build dir>/Resources).
    static std::filesystem::path generatedRoot();

    static bool isValidName(std::string_view name);

    // The entry's text, byte for byte; none when a name is refused or no root holds a readable entry.
    std::optional<std::string> read(std::string_view bundle, std::string_view entry) const;

    // The file read() would take the entry from; none as for read().
    std::optional<std::filesystem::path> locate(std::string_view bundle, std::string_view entry) const;

    const std::vector<std::filesystem::path>& roots() const { return roots_; }

private:
    std::vector<std::filesystem::path> roots_;
};
