#include "StateFolder.h"

#include "UserFolder.h"

namespace stillroom::speech {

std::optional<std::filesystem::path> StateFolder::path() {
    return UserFolder::path("XDG_STATE_HOME", ".local/state");
}

std::optional<std::filesystem::path> StateFolder::ensure() {
    return UserFolder::ensure("XDG_STATE_HOME", ".local/state");
}

}  // namespace stillroom::speech
