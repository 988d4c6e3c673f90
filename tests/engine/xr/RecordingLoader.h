#pragma once

#include <string>
#include <vector>

#include "engine/xr/DisplayLoader.h"
#include "engine/xr/StereoDisplay.h"

// A display loader that writes each call it gets as "<name>.<call>"; it can refuse to initialise or to
// start.
class RecordingLoader : public DisplayLoader {
public:
    RecordingLoader(std::vector<std::string>& calls, const char* name, bool available = true)
        : calls_(calls), name_(name), available_(available) {}

    const char* name() const override { return name_; }
    bool initialize(std::string& why) override {
        note("initialize");
        if (!available_) why = "not connected";
        return available_;
    }
    bool start(StereoDisplay& display, std::string& why) override {
        note("start");
        if (!starts_) {
            why = "no picture";
            return false;
        }
        display.open(name_, 1000, 800, StereoRenderingMode::SinglePass);
        return true;
    }
    // Whether start succeeds (it does by default).
    void setStarts(bool starts) { starts_ = starts; }
    void stop(StereoDisplay& display) override {
        note("stop");
        display.close();
    }
    void deinitialize() override { note("deinitialize"); }

private:
    void note(const char* call) { calls_.push_back(std::string(name_) + "." + call); }
    std::vector<std::string>& calls_;
    const char* name_;
    bool available_;
    bool starts_ = true;
};
