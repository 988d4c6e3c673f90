#pragma once

#include <vector>

#include "engine/xr/OpenXrApi.h"

class FrameBuffer;
class OpenXrSession;
class World;

// The headset's eye swapchains: one OpenGL swapchain per eye at the size the eyes are drawn at (the
// display's recommended size times the eye-texture scale), made anew when that size changes or another
// session runs. Each frame the runtime wants pictures of, each eye's picture is copied into an image of
// its swapchain (acquired, waited for, released), and both go to the session as the frame's projection
// layer, with the pose and field of view the eyes were located with. Without a running session nothing
// is drawn to the headset.
class OpenXrEyes {
public:
    explicit OpenXrEyes(World& world) : world_(world) {}
    ~OpenXrEyes();
    OpenXrEyes(const OpenXrEyes&) = delete;
    OpenXrEyes& operator=(const OpenXrEyes&) = delete;

    // The session of the world's active display loader when it is a running OpenXR one, else nullptr.
    static OpenXrSession* session(World& world);

    // Hands this frame's eye pictures to the headset: each eye's width x height pixels from x = leftX in
    // the framebuffer `left` and x = rightX in `right`; false when none takes them.
    bool submit(unsigned left, int leftX, unsigned right, int rightX, int width, int height);

private:
    struct Eye {
        XrSwapchain swapchain = XR_NULL_HANDLE;
        std::vector<unsigned> images;
    };
    bool make(OpenXrSession& session, int width, int height);
    void release();

    World& world_;
    OpenXrSession* owner_ = nullptr;  // the session the swapchains belong to, until it ends
    int width_ = 0;
    int height_ = 0;
    Eye eyes_[2];
    unsigned fbo_ = 0;
};
