#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/SnapshotFolder.h"
#include "engine/assets/Json.h"

class RenderService;
class TimelineSink;

// The pictures a session run writes: the session's "snapshots" entries ({"t": 130, "file": "x.png"})
// and, with --snapshot-every S, one every S seconds of the run named after the session ("portal-130.0s.png").
// Files are PNGs of the whole stereo picture, written into the run's snapshot folder (the current folder
// unless the run names one) and never outside it; the timeline names each file as it is written. A
// snapshot that cannot be written fails the run. The interval is at least one frame, and a run writes at
// most kMaxShots snapshots.
class Snapshots {
public:
    struct Shot {
        double t = 0.0;
        std::string file;
    };

    static constexpr std::size_t kMaxShots = 10000;

    // Reads the entries of a session document; throws LoadError naming the entry (or --snapshot-every).
    static Snapshots parse(const Json& doc, const std::string& sessionFile, double every, double duration,
                           double fps, const SnapshotFolder& folder = SnapshotFolder());

    bool empty() const { return shots_.empty(); }
    const std::vector<Shot>& shots() const { return shots_; }

    // In the input step of a frame at time now: asks the renderer for this frame's picture when a snapshot
    // falls due.
    void beforeFrame(double now, RenderService& renderer);
    // After the frame: the snapshot written is an event of the timeline; false when it could not be written.
    bool afterFrame(double now, TimelineSink& timeline);
    // At the end of the run: waits for the pictures still being written; a picture that could not be
    // written after all is a failed event of the timeline, and the result false.
    bool finish(double now, TimelineSink& timeline);
    // How many snapshot files were written so far.
    int written() const { return written_; }

private:
    std::vector<Shot> shots_;
    size_t next_ = 0;
    std::vector<std::filesystem::path> pending_;
    RenderService* renderer_ = nullptr;
    int written_ = 0;
};
