#pragma once

#include <cstdint>

#include "engine/xr/DisplayLoader.h"

// A head-mounted display through the system's OpenXR loader library, opened at run time (the program
// builds and runs without it). Initialising creates an instance and asks for a head-mounted system;
// without a runtime, or without a device, it fails cleanly and holds nothing, so the manager tries the
// next loader. Starting shows the device's recommended per-eye resolution with instanced single-pass
// stereo.
class OpenXrLoader : public DisplayLoader {
public:
    static constexpr const char* kLibrary = "libopenxr_loader.so.1";

    OpenXrLoader() = default;
    ~OpenXrLoader() override;
    OpenXrLoader(const OpenXrLoader&) = delete;
    OpenXrLoader& operator=(const OpenXrLoader&) = delete;

    const char* name() const override { return "OpenXR"; }
    bool initialize(std::string& why) override;
    void start(StereoDisplay& display) override;
    void stop(StereoDisplay& display) override;
    void deinitialize() override;

private:
    void* library_ = nullptr;
    void* destroyInstance_ = nullptr;  // the library's xrDestroyInstance
    std::uint64_t instance_ = 0;       // the OpenXR instance handle
    int eyeWidth_ = 0;
    int eyeHeight_ = 0;
};
