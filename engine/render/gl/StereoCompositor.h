#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/gl/FrameBuffer.h"

class GlContext;
class OpenXrEyes;
class World;

// The output picture and the eye pictures. Multi-pass stereo draws each eye into a picture of its own
// (at the eye-texture scale); single-pass stereo draws both eyes side by side into one picture twice as
// wide, the output itself when the eyes are at the output's size. compose() puts the eyes side by side
// into the output picture, left eye first; a mono camera draws straight into the output. present() shows
// the output in the window, when there is one. A new way of handing the eyes on (another layout, a
// display's swapchain) starts here. While the stereo display runs, the eyes are drawn at its eye-texture
// size (a headset's recommended size, the stereo simulator's own, times the scale), and while a headset's
// session runs, compose() also hands them to the headset (OpenXrEyes).
class StereoCompositor {
public:
    StereoCompositor(World& world, int eyeWidth, int eyeHeight);
    ~StereoCompositor();
    StereoCompositor(const StereoCompositor&) = delete;
    StereoCompositor& operator=(const StereoCompositor&) = delete;

    // The size to draw each eye at: the stereo display's eye texture while it runs, else the output's
    // half times this scale.
    void eyeSize(float scale, int& width, int& height) const;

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

    World& world_;
    int eyeWidth_, eyeHeight_;
    FrameBuffer frame_;
    FrameBuffer eyes_[2];
    FrameBuffer both_;
    Drawn drawn_ = Drawn::Output;
    std::unique_ptr<OpenXrEyes> headset_;
};
