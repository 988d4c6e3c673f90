#pragma once

#include <filesystem>
#include <optional>

namespace stillroom::speech {

// A folder of this program's under one of the user's base folders: $VARIABLE/stillroom, or
// ~/FALLBACK/stillroom. Only absolute base folders are used; a relative one is ignored as the XDG rules
// require.
class UserFolder {
public:
    static std::optional<std::filesystem::path> path(const char* variable, const char* fallback);
    // path(), created (mode 0700) when missing.
    static std::optional<std::filesystem::path> ensure(const char* variable, const char* fallback);
};

}  // namespace stillroom::speech
