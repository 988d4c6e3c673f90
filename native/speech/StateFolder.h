#pragma once

#include <filesystem>
#include <optional>

namespace stillroom::speech {

// The user's state folder for this program: $XDG_STATE_HOME/stillroom, or ~/.local/state/stillroom.
// Only absolute base folders are used; a relative XDG_STATE_HOME is ignored as the XDG rules require.
class StateFolder {
public:
    static std::optional<std::filesystem::path> path();
    // path(), created (mode 0700) when missing.
    static std::optional<std::filesystem::path> ensure();
};

}  // namespace stillroom::speech
