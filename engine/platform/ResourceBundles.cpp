/*
 * Finds a bundle entry on disk and returns its bytes. read() leaves the choice of file to
 * locate(), which checks both names before it builds a path and then tries the roots in order.
 * Nothing is cached, so each call looks at the disk again.
 */
#include "engine/platform/ResourceBundles.h"

#include <fstream>
#include <iterator>
#include <system_error>

ResourceBundles::ResourceBundles(std::vector<std::filesystem::path> roots) : roots_(std::move(roots)) {
}

std::vector<std::filesystem::path> ResourceBundles::defaultRoots(const std::filesystem::path& contentRoot) {
    return {contentRoot / "Resources", generatedRoot()};
}

std::filesystem::path ResourceBundles::generatedRoot() {
    return STILLROOM_GENERATED_RESOURCES;
}

bool ResourceBundles::isValidName(std::string_view name) {
    if (name.empty() || name.front() == '.') return false;
    for (char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                     c == '-' || c == '.';
        if (!plain) return false;
    }
    // A single dot may stand inside a name: "a.b" passes, while "a..b" is refused here.
    return name.find("..") == std::string_view::npos;
}

std::optional<std::filesystem::path> ResourceBundles::locate(std::string_view bundle,
                                                             std::string_view entry) const {
    if (!isValidName(bundle) || !isValidName(entry)) return std::nullopt;
    std::string fileName = std::string(entry) + std::string(entryExtension);
    for (const auto& root : roots_) {
        std::filesystem::path file = root / std::string(bundle) / fileName;
        // With an error code, a path that cannot be examined counts as not found instead of
        // throwing, and the search goes on to the next root.
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

std::optional<std::string> ResourceBundles::read(std::string_view bundle, std::string_view entry) const {
    auto file = locate(bundle, entry);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    // In one read of the file's size (a dictionary is a few megabytes), then whatever follows.
    std::error_code ec;
    const auto size = std::filesystem::file_size(*file, ec);
    // When the size cannot be had, the text starts empty and the append below reads the whole
    // file.
    std::string text(ec ? 0 : static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file that gave fewer bytes than its size is cut to what arrived, so no zero padding is
    // left.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return std::nullopt;
    in.clear();
    text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}
