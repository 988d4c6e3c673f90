#include "app/Snapshots.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/TimelineSink.h"
#include "engine/assets/CodecContext.h"
#include "engine/assets/LoadError.h"
#include "engine/core/Format.h"
#include "engine/render/RenderService.h"

namespace {
std::string shortNumber(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}
}  // namespace

Snapshots Snapshots::parse(const Json& doc, const std::string& sessionFile, double every, double duration,
                           double fps, const SnapshotFolder& folder) {
    Snapshots s;
    auto fail = [&](const std::string& where, const std::string& what) {
        throw LoadError(sessionFile + ": " + where + ": " + what);
    };
    if (doc.is_object() && doc.contains("snapshots")) {
        const Json& list = doc["snapshots"];
        if (!list.is_array()) fail("snapshots", "expected an array, got " + describeJson(list));
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string where = "snapshots[" + std::to_string(i) + "]";
            const Json& e = list[i];
            if (!e.is_object())
                fail(where, "expected {\"t\": seconds, \"file\": \"name.png\"}, got " + describeJson(e));
            for (const auto& [k, v] : e.items())
                if (k != "t" && k != "file") fail(where + "." + k, "unknown key");
            if (!e.contains("t") || !e["t"].is_number() || e["t"].get<double>() < 0.0)
                fail(where + ".t", "expected a time in seconds from 0");
            if (e["t"].get<double>() > duration + 1e-9)
                fail(where + ".t", "after the end of the session (" + formatFixed(duration, 1) + " s)");
            if (!e.contains("file") || !e["file"].is_string()) fail(where + ".file", "expected a file name");
            std::string file = e["file"].get<std::string>();
            if (file.size() < 5 || file.substr(file.size() - 4) != ".png")
                fail(where + ".file", "expected a file name ending in .png, got \"" + file + "\"");
            try {
                s.shots_.push_back({e["t"].get<double>(), folder.place(file).string()});
            } catch (const LoadError& error) {
                fail(where + ".file", error.what());
            }
        }
    }
    if (every > 0.0) {
        const double frame = fps > 0.0 ? 1.0 / fps : 0.0;
        if (every < frame - 1e-9)
            throw LoadError("--snapshot-every: " + shortNumber(every) + " s is shorter than a frame of " +
                            sessionFile + " (" + shortNumber(frame) + " s)");
        const double count = std::floor((duration + 1e-9) / every);
        if (count + static_cast<double>(s.shots_.size()) > static_cast<double>(kMaxShots))
            throw LoadError("--snapshot-every: " + shortNumber(every) + " s makes " + shortNumber(count) +
                            " snapshots of " + sessionFile + ", more than " + std::to_string(kMaxShots));
        const std::string stem = std::filesystem::path(sessionFile).stem().string();
        for (int k = 1; k <= static_cast<int>(count); ++k)
            s.shots_.push_back(
                {k * every, folder.place(stem + "-" + formatFixed(k * every, 1) + "s.png").string()});
    }
    if (s.shots_.size() > kMaxShots)
        fail("snapshots",
             std::to_string(s.shots_.size()) + " snapshots, more than " + std::to_string(kMaxShots));
    std::stable_sort(s.shots_.begin(), s.shots_.end(),
                     [](const Shot& a, const Shot& b) { return a.t < b.t; });
    return s;
}

void Snapshots::beforeFrame(double now, RenderService& renderer) {
    // One picture per frame: snapshots that fall due in the same frame share it.
    bool asked = false;
    renderer_ = &renderer;
    while (next_ < shots_.size() && shots_[next_].t <= now + 1e-9) {
        std::filesystem::path file = shots_[next_++].file;
        std::error_code ec;
        std::filesystem::remove(file, ec);  // what is there after the frame is this run's picture
        if (!asked) renderer.captureFrame(file);
        asked = true;
        pending_.push_back(file);
    }
}

bool Snapshots::afterFrame(double now, TimelineSink& timeline) {
    bool ok = true;
    // Snapshots sharing a frame are copies of its picture, once it is written.
    if (pending_.size() > 1 && renderer_) renderer_->finishCaptures();
    for (size_t i = 0; i < pending_.size(); ++i) {
        std::error_code ec;
        if (i > 0) std::filesystem::copy_file(pending_[0], pending_[i], ec);
        const auto shown = std::filesystem::absolute(pending_[i], ec).string();
        if (std::filesystem::is_regular_file(pending_[i], ec)) {
            timeline.event(now, "snapshot " + shown);
            ++written_;
        } else {
            timeline.event(now, "FAILED snapshot " + shown + ": not written");
            ok = false;
        }
    }
    pending_.clear();
    return ok;
}

bool Snapshots::finish(double now, TimelineSink& timeline) {
    if (!renderer_) return true;
    const std::vector<std::filesystem::path> failed = renderer_->finishCaptures();
    for (const auto& file : failed) {
        --written_;
        std::error_code ec;
        timeline.event(now,
                       "FAILED snapshot " + std::filesystem::absolute(file, ec).string() + ": not written");
    }
    return failed.empty();
}
