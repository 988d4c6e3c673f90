#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/gl/FrameBuffer.h"

class GlContext;

// The output picture and the eye pictures: a stereo camera draws each eye into a picture of its own (at
// the eye-texture scale), which compose() puts side by side into the output picture, left eye first; a
// mono camera draws straight into the output. present() shows the output in the window, when there is
// one. A new way of handing the eyes on (another layout, a display's swapchain) starts here.
class StereoCompositor {
public:
    StereoCompositor(int eyeWidth, int eyeHeight);

    FrameBuffer& output() { return frame_; }
    const FrameBuffer& output() const { return frame_; }
    // The picture of eye 0 (left) or 1 (right), made at this size and bound for drawing.
    FrameBuffer& bindEye(int eye, int width, int height);
    // Clears the output picture to the clear colour (a frame without a screen camera).
    void clearOutput();
    void compose(bool stereo);
    void present(GlContext& context);
    // The output picture: RGBA, rows top first.
    std::vector<std::uint8_t> readPixels(int& width, int& height) const;

private:
    int eyeWidth_, eyeHeight_;
    FrameBuffer frame_;
    FrameBuffer eyes_[2];
};
