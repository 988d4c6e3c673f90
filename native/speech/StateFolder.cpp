/*
 * Works out the user's state folder from the environment, then from the password database, and
 * creates it on request. A source without an absolute path gives way to the next.
 */
#include "StateFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace stillroom::speech {

namespace {

std::optional<std::filesystem::path> absoluteOrNone(const char* text) {
    if (!text || !*text) return std::nullopt;
    std::filesystem::path p(text);
    if (!p.is_absolute()) return std::nullopt;
    return p;
}

std::optional<std::filesystem::path> homeFolder() {
    if (auto home = absoluteOrNone(std::getenv("HOME"))) return home;
    // The entry lies in storage that a later lookup may overwrite, so its folder is copied into a
    // path at once.
    const passwd* entry = getpwuid(getuid());
    return entry ? absoluteOrNone(entry->pw_dir) : std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> StateFolder::path() {
    if (auto state = absoluteOrNone(std::getenv("XDG_STATE_HOME"))) return *state / "stillroom";
    if (auto home = homeFolder()) return *home / ".local" / "state" / "stillroom";
    return std::nullopt;
}

std::optional<std::filesystem::path> StateFolder::ensure() {
    auto folder = path();
    if (!folder) return std::nullopt;
    std::error_code error;
    // Reports failure through error instead of throwing; its false return may just mean the folder
    // already existed.
    std::filesystem::create_directories(*folder, error);
    if (error || !std::filesystem::is_directory(*folder, error)) return std::nullopt;
    return folder;
}

}  // namespace stillroom::speech
