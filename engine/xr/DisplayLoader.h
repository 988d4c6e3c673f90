#pragma once

#include <string>

class StereoDisplay;

// One kind of head-mounted display: brought up (initialize), its subsystems started and stopped (the
// stereo display among them), and let go (deinitialize). The loader manager calls these in that order.
class DisplayLoader {
public:
    virtual ~DisplayLoader() = default;
    virtual const char* name() const = 0;
    // Brings the device up; on failure returns false with the reason in `why` and holds nothing.
    virtual bool initialize(std::string& why) = 0;
    // Starts the subsystems (the stereo display comes on); on failure returns false with the reason in
    // `why` and leaves the display off.
    virtual bool start(StereoDisplay& display, std::string& why) = 0;
    virtual void stop(StereoDisplay& display) = 0;
    virtual void deinitialize() = 0;
};
