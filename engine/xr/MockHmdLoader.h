#pragma once

#include "engine/xr/DisplayLoader.h"

class World;

// The stereo simulator: a head-mounted display that is always there, with multi-pass stereo. Its eyes
// have the size the world's renderer draws each eye at (half its output picture), or a fixed size
// without one. Headless runs and machines without a device use it.
class MockHmdLoader : public DisplayLoader {
public:
    static constexpr int kEyeWidth = 1440;
    static constexpr int kEyeHeight = 1600;

    explicit MockHmdLoader(World* world = nullptr) : world_(world) {}

    const char* name() const override { return "MockHMD"; }
    bool initialize(std::string& why) override;
    bool start(StereoDisplay& display, std::string& why) override;
    void stop(StereoDisplay& display) override;
    void deinitialize() override {}

private:
    World* world_;
};
