#pragma once

#include <memory>

#include "engine/xr/DisplayLoader.h"
#include "engine/xr/OpenXrApi.h"

class OpenXrSession;
class World;

// A head-mounted display through the system's OpenXR loader library, opened at run time (the program
// builds and runs without it). Initialising creates an instance (with the OpenGL extension, and the EGL
// one where the runtime has it) and asks for a head-mounted system; without a runtime, a device or an
// OpenGL binding it fails with the reason and holds nothing, so the manager tries the next loader.
// Starting shows the device's recommended per-eye resolution, drawn one eye after the other (multi-pass),
// and, in a world whose renderer draws with OpenGL, makes the session on its context; stopping ends it.
// While a session runs, the input phase of each frame follows it (OpenXrSession): a lost session hands
// the display to the next loader, an exiting one ends the run.
class OpenXrLoader : public DisplayLoader {
public:
    static constexpr const char* kLibrary = "libopenxr_loader.so.1";

    // Without a world the loader brings the device up and shows its size, but makes no session.
    explicit OpenXrLoader(World* world = nullptr);
    ~OpenXrLoader() override;
    OpenXrLoader(const OpenXrLoader&) = delete;
    OpenXrLoader& operator=(const OpenXrLoader&) = delete;

    const char* name() const override { return "OpenXR"; }
    bool initialize(std::string& why) override;
    bool start(StereoDisplay& display, std::string& why) override;
    void stop(StereoDisplay& display) override;
    void deinitialize() override;

    // The running session, or nullptr.
    OpenXrSession* session() const { return session_.get(); }

private:
    void endSession();
    void inputStep();
    void renderEnd();

    World* world_;
    void* library_ = nullptr;
    OpenXrApi api_;
    XrInstance instance_ = XR_NULL_HANDLE;
    XrSystemId system_ = XR_NULL_SYSTEM_ID;
    int eyeWidth_ = 0;
    int eyeHeight_ = 0;
    std::unique_ptr<OpenXrSession> session_;
    std::shared_ptr<OpenXrLoader*> self_;
};
