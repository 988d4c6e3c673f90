#include "TrialCache.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "UserFolder.h"

namespace stillroom::speech {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "tried-acoustic-models";
constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

// "folder\tfingerprint" per line: the folder's real path and the hash of its files' names, sizes and
// modification times (in nanoseconds), sorted by name. Empty when the folder cannot be read.
std::string entryOf(const std::string& folder) {
    std::error_code ec;
    const fs::path real = fs::canonical(folder, ec);
    if (ec) return {};
    std::vector<std::string> files;
    for (fs::directory_iterator it(real, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileError;
        if (!it->is_regular_file(fileError)) continue;
        const auto size = it->file_size(fileError);
        const auto time = it->last_write_time(fileError);
        if (fileError) return {};
        files.push_back(it->path().filename().string() + "\n" + std::to_string(size) + "\n" +
                        std::to_string(time.time_since_epoch().count()));
    }
    if (ec || files.empty()) return {};
    std::sort(files.begin(), files.end());
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const std::string& file : files)
        for (const char c : file + "\n") {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ull;
        }
    std::ostringstream line;
    line << real.string() << '\t' << std::hex << hash;
    return line.str();
}

std::vector<std::string> readEntries(const fs::path& file) {
    std::vector<std::string> entries;
    std::error_code ec;
    if (fs::file_size(file, ec) > kMaxFileBytes || ec) return entries;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (line.find('\t') != std::string::npos) entries.push_back(line);
    return entries;
}

std::string folderOf(const std::string& entry) {
    return entry.substr(0, entry.rfind('\t'));
}

}  // namespace

bool TrialCache::passed(const std::string& folder) {
    const std::string entry = entryOf(folder);
    const auto cache = UserFolder::path("XDG_CACHE_HOME", ".cache");
    if (entry.empty() || !cache) return false;
    const std::vector<std::string> entries = readEntries(*cache / kFileName);
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

void TrialCache::remember(const std::string& folder) {
    const std::string entry = entryOf(folder);
    const auto cache = UserFolder::ensure("XDG_CACHE_HOME", ".cache");
    if (entry.empty() || !cache) return;
    std::vector<std::string> entries = readEntries(*cache / kFileName);
    const std::string real = folderOf(entry);
    std::erase_if(entries, [&](const std::string& e) { return folderOf(e) == real; });
    entries.push_back(entry);
    if (entries.size() > kMaxFolders)
        entries.erase(entries.begin(), entries.end() - static_cast<std::ptrdiff_t>(kMaxFolders));
    // Written beside the cache and renamed over it, so that a reader never sees half a file.
    const fs::path file = *cache / kFileName;
    const fs::path temporary = *cache / (std::string(kFileName) + "." + std::to_string(::getpid()));
    {
        std::ofstream out(temporary, std::ios::trunc);
        for (const std::string& e : entries)
            out << e << '\n';
        if (!out) {
            std::error_code ec;
            fs::remove(temporary, ec);
            return;
        }
    }
    std::error_code ec;
    fs::rename(temporary, file, ec);
    if (ec) fs::remove(temporary, ec);
}

}  // namespace stillroom::speech
