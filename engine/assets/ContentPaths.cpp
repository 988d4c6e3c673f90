#include "engine/assets/ContentPaths.h"

#include "engine/assets/LoadError.h"

std::filesystem::path ContentPaths::resolve(std::string_view relative) const {
    std::string text(relative);
    if (text.empty()) throw LoadError("empty content path");
    if (text.find('\0') != std::string::npos) throw LoadError("content path holds a NUL character");
    std::filesystem::path p(text);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
        throw LoadError("content path '" + text + "' must be relative to the content folder");
    std::filesystem::path normal = p.lexically_normal();
    if (normal.empty() || *normal.begin() == "..")
        throw LoadError("content path '" + text + "' leaves the content folder");
    return root_ / normal;
}

std::filesystem::path ContentPaths::existing(std::string_view relative) const {
    std::filesystem::path p = resolve(relative);
    std::error_code ec;
    if (!std::filesystem::exists(p, ec))
        throw LoadError("content file '" + std::string(relative) + "' not found");
    return p;
}
