#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/CaptureBackend.h"

// The platform's capture devices through SDL2. A device is opened at the frequency a recording asks for,
// one channel of floats, and SDL converts from the device's own rate and channels. The captured audio waits
// in SDL's queue until the frame hook reads it on the main thread; no callback runs on SDL's audio thread.
// Without a working audio driver the device list is empty.
class SdlCapture : public CaptureBackend {
public:
    SdlCapture();
    ~SdlCapture() override;
    SdlCapture(const SdlCapture&) = delete;
    SdlCapture& operator=(const SdlCapture&) = delete;

    // Whether SDL's audio could be started; when not, why.
    bool available() const { return available_; }
    const std::string& problem() const { return problem_; }

    std::vector<std::string> devices() override;
    bool open(const std::string& device, int frequency, double now) override;
    void close(const std::string& device) override;
    void read(const std::string& device, double now, std::vector<float>& out) override;

private:
    bool available_ = false;
    std::string problem_;
    std::map<std::string, std::uint32_t> open_;  // device name -> SDL device id
};
