#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

class TypeRegistry;

// Runs a session file headless at its fixed frame rate and prints the timeline and the expectations, then
// the summary line.
// Exit codes: 0 every expectation holds, 1 one fails, 2 a bad session or scene file.
class SessionRunner {
public:
    SessionRunner(std::filesystem::path contentRoot, std::ostream& out, std::ostream& err)
        : contentRoot_(std::move(contentRoot)), out_(out), err_(err) {}

    int run(const std::string& sessionFile);
    // Shows progress on err when a run takes longer than a few seconds of wall time.
    void setProgress(bool on) { progress_ = on; }
    // Types registered beside the program's own (types that only tests have).
    void setExtraTypes(std::function<void(TypeRegistry&)> types) { extraTypes_ = std::move(types); }
    // Also writes a PNG snapshot every this many seconds of the run (0: only the session's own).
    void setSnapshotEvery(double seconds) { snapshotEvery_ = seconds; }
    // Runs the display through OpenXR where a runtime answers (drawing every frame offscreen for it),
    // else through the stereo simulator.
    void setHeadset(bool on) { headset_ = on; }
    // The folder snapshots are written into (the current folder by default); no snapshot leaves it.
    void setSnapshotFolder(std::filesystem::path folder) { snapshotFolder_ = std::move(folder); }
    // Prints only the failures (of the timeline and the expectations) and the summary line.
    void setQuiet(bool on) { quiet_ = on; }
    // Lets the libraries print their own detail on the terminal (the speech decoder's configuration).
    void setVerbose(bool on) { verbose_ = on; }
    // Counts the GL calls of the frames drawn and prints them per frame after the summary line.
    void setStats(bool on) { stats_ = on; }
    // Also writes the run's sound mix to this WAV file (48 kHz stereo), sample-exact at the session's clock.
    void setAudioOut(std::filesystem::path file) { audioOut_ = std::move(file); }

private:
    std::filesystem::path contentRoot_;
    std::ostream& out_;
    std::ostream& err_;
    bool progress_ = true;
    std::function<void(TypeRegistry&)> extraTypes_;
    double snapshotEvery_ = 0.0;
    bool headset_ = false;
    std::filesystem::path snapshotFolder_ = ".";
    bool quiet_ = false;
    bool verbose_ = false;
    bool stats_ = false;
    std::filesystem::path audioOut_;
};
