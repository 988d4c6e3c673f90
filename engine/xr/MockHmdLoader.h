#pragma once

#include "engine/xr/DisplayLoader.h"

// The stereo simulator: a head-mounted display that is always there, with a fixed per-eye resolution and
// multi-pass stereo. Headless runs and machines without a device use it.
class MockHmdLoader : public DisplayLoader {
public:
    static constexpr int kEyeWidth = 1440;
    static constexpr int kEyeHeight = 1600;

    const char* name() const override { return "MockHMD"; }
    bool initialize(std::string& why) override;
    bool start(StereoDisplay& display, std::string& why) override;
    void stop(StereoDisplay& display) override;
    void deinitialize() override {}
};
