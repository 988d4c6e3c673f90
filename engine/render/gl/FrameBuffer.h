#pragma once

// An offscreen picture: an RGBA8 colour texture with a 24-bit depth buffer, that passes draw into and
// materials sample (eye pictures, portal views, render textures).
class FrameBuffer {
public:
    FrameBuffer() = default;
    ~FrameBuffer();
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;

    // (Re)makes the buffers at this size; nothing happens when the size is unchanged. True when made
    // (GL's framebuffer and texture bindings then changed).
    bool resize(int width, int height, bool depth = true);
    void bind() const;

    unsigned fbo() const { return fbo_; }
    unsigned color() const { return color_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void release();

    unsigned fbo_ = 0;
    unsigned color_ = 0;
    unsigned depth_ = 0;
    int width_ = 0;
    int height_ = 0;
};
