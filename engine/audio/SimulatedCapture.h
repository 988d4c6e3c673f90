#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/CaptureBackend.h"
#include "engine/core/Ref.h"

// Capture devices that exist only in the program, fed with sound clips at the clock's times: a clip played
// into a device from the time t is what the device hears from t on (several at once add up), and silence
// is heard otherwise. Any frequency and number of channels is turned into the one channel at the
// frequency a recording asks for. The headless microphone: runs are deterministic.
class SimulatedCapture : public CaptureBackend {
public:
    static constexpr const char* kDefaultDevice = "Simulated microphone";

    explicit SimulatedCapture(std::vector<std::string> deviceNames = {kDefaultDevice});

    // Plays the clip into the named device from the clock time `at` (seconds since the run began); the
    // part of it heard while the device is not recording is lost, and so is the rest of it once the clip
    // is destroyed. False for an unknown device.
    bool play(const std::string& device, AudioClip& clip, double at);

    std::vector<std::string> devices() override { return names_; }
    bool open(const std::string& device, int frequency, double now) override;
    void close(const std::string& device) override;
    void read(const std::string& device, double now, std::vector<float>& out) override;

private:
    struct Sound {
        Ref<AudioClip> clip;  // converted at the first recording that hears it
        double at;
        std::map<int, std::vector<float>> converted;  // by frequency
    };
    struct Device {
        std::vector<Sound> sounds;
        bool open = false;
        int frequency = 0;
        double openedAt = 0.0;
        long long taken = 0;  // samples handed out since it was opened
    };

    std::vector<std::string> names_;
    std::map<std::string, Device> devices_;
};
