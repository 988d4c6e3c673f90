#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/gl/FrameBuffer.h"

class GlContext;

// The output picture and the eye pictures. Multi-pass stereo draws each eye into a picture of its own
// (at the eye-texture scale); single-pass stereo draws both eyes side by side into one picture twice as
// wide, the output itself when the eyes are at the output's size. compose() puts the eyes side by side
// into the output picture, left eye first; a mono camera draws straight into the output. present() shows
// the output in the window, when there is one. A new way of handing the eyes on (another layout, a
// display's swapchain) starts here.
class StereoCompositor {
public:
    StereoCompositor(int eyeWidth, int eyeHeight);

    FrameBuffer& output() { return frame_; }
    const FrameBuffer& output() const { return frame_; }
    // The picture of eye 0 (left) or 1 (right) for multi-pass, made at this size; remade tells that GL's
    // bindings changed.
    FrameBuffer& eye(int eye, int width, int height, bool& remade);
    // The picture both eyes of this size are drawn into at once.
    FrameBuffer& bothEyes(int width, int height, bool& remade);
    // Clears the output picture to the clear colour (a frame without a screen camera).
    void clearOutput();
    // After the screen camera drew: stereo says whether it drew eye pictures.
    void compose(bool stereo);
    void present(GlContext& context);
    // The output picture: RGBA, rows top first.
    std::vector<std::uint8_t> readPixels(int& width, int& height) const;
    // The output picture as OpenGL holds it: rows bottom first.
    std::vector<std::uint8_t> readRows(int& width, int& height) const;

private:
    enum class Drawn { Output, Eyes, BothEyes };

    int eyeWidth_, eyeHeight_;
    FrameBuffer frame_;
    FrameBuffer eyes_[2];
    FrameBuffer both_;
    Drawn drawn_ = Drawn::Output;
};
