#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/CaptureBackend.h"

class World;

// Microphone capture into clips: the list of capture devices, recording a named device into a clip of one
// channel (looping or not), the capture position, and ending a recording. A world service; its frame hook
// (Input phase) moves what the devices captured since the last frame into the clips, so within a frame the
// positions stand still.
//
// A recording clip is a ring of length seconds × frequency samples; the capture position is the index the
// next sample goes to. A looping recording wraps around and goes on; one that does not loop ends when the
// clip is full (its position then stays at the clip's length).
class Microphone {
public:
    explicit Microphone(std::unique_ptr<CaptureBackend> backend);
    ~Microphone();

    // Adds the service to the world, with its frame hook.
    static Microphone& install(World& world, std::unique_ptr<CaptureBackend> backend);

    std::vector<std::string> devices() const;

    // Starts recording the named device into a new clip of lengthSec seconds at frequency Hz, from the
    // world's current time; a recording already running on the device is ended first (its clip goes).
    // Null when the device is unknown or cannot be opened, or the length or frequency is not above 0.
    AudioClip* start(const std::string& deviceName, bool loop, int lengthSec, int frequency);
    // Ends the recording on the device; its clip stays, as recorded so far, until the next start there.
    void end(const std::string& deviceName);
    bool isRecording(const std::string& deviceName) const;
    // The capture position of the device's recording in samples; 0 when it has none.
    int getPosition(const std::string& deviceName) const;

    // Moves the captured samples into the clips, up to the clock time `now` (the frame hook's work).
    void update(double now);

    CaptureBackend& backend() { return *backend_; }

private:
    struct Recording {
        std::unique_ptr<AudioClip> clip;
        bool loop = false;
        bool running = false;
        int position = 0;
    };

    std::unique_ptr<CaptureBackend> backend_;
    std::map<std::string, Recording> recordings_;
    std::vector<float> scratch_;
    double now_ = 0.0;
};
