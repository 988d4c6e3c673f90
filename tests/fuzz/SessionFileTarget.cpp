// A session file run as `stillroom run` runs it, on the scenes under content/. To keep each input quick, a
// session longer than kFrames frames is cut to that many (its duration rewritten); all else is as given.
#include <sys/mman.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "FuzzTargets.h"
#include "app/SessionRunner.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/SceneLoader.h"

namespace {

constexpr double kFrames = 240;

std::string cutToLength(std::string text) {
    try {
        Json doc = parseJsonText(text, "session.json");
        if (!doc.is_object()) return text;
        const double fps = doc.contains("fps") && doc["fps"].is_number() ? doc["fps"].get<double>() : 72.0;
        if (!(fps >= 1.0)) return text;
        if (!doc.contains("duration") || !doc["duration"].is_number() ||
            doc["duration"].get<double>() * fps > kFrames)
            doc["duration"] = kFrames / fps;
        return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
    } catch (const LoadError&) {
        return text;
    }
}

}  // namespace

int fuzzSessionFile(const std::uint8_t* data, std::size_t size) {
    static const int file = memfd_create("stillroom-fuzz-session", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(file);
    const std::string text = cutToLength(std::string(reinterpret_cast<const char*>(data), size));
    if (file < 0 || ftruncate(file, 0) != 0) return 0;
    if (pwrite(file, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) return 0;
    std::ostringstream out, err;
    SessionRunner runner(STILLROOM_CONTENT_DIR, out, err);
    runner.setProgress(false);
    runner.run(path);
    return 0;
}
