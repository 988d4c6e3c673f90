#pragma once

#include <string>
#include <vector>

// Where the microphone's samples come from: real capture devices or simulated ones. The microphone service
// drives it from the main thread, once a frame.
class CaptureBackend {
public:
    virtual ~CaptureBackend() = default;

    // The names of the capture devices, in the order the platform lists them.
    virtual std::vector<std::string> devices() = 0;
    // Begins capturing the named device as one channel at `frequency` Hz, from the clock time `now`
    // (seconds since the run began). False when there is no such device or it cannot be opened.
    virtual bool open(const std::string& device, int frequency, double now) = 0;
    virtual void close(const std::string& device) = 0;
    // Appends to `out` the samples the open device has captured since it was opened or last read, up to
    // the clock time `now`.
    virtual void read(const std::string& device, double now, std::vector<float>& out) = 0;
};
