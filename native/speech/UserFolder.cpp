#include "UserFolder.h"

#include <pwd.h>
#include <sys/stat.h>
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
    const passwd* entry = getpwuid(getuid());
    return entry ? absoluteOrNone(entry->pw_dir) : std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> UserFolder::path(const char* variable, const char* fallback) {
    if (auto base = absoluteOrNone(std::getenv(variable))) return *base / "stillroom";
    if (auto home = homeFolder()) return *home / fallback / "stillroom";
    return std::nullopt;
}

std::optional<std::filesystem::path> UserFolder::ensure(const char* variable, const char* fallback) {
    auto folder = path(variable, fallback);
    if (!folder) return std::nullopt;
    std::error_code error;
    if (std::filesystem::create_directories(*folder, error)) ::chmod(folder->c_str(), 0700);
    if (error || !std::filesystem::is_directory(*folder, error)) return std::nullopt;
    return folder;
}

}  // namespace stillroom::speech
