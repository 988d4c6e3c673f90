#pragma once

#include <filesystem>
#include <vector>

// The renderer of a run, as components and programs see it, whatever its backend: the null renderer
// (headless: the cameras' beforeRender / afterRender moments run, nothing is drawn) or OpenGL (a window
// or offscreen). Both draw in the render phase of each frame.
class RenderService {
public:
    virtual ~RenderService() = default;

    // Whether pictures are made at all.
    virtual bool draws() const = 0;
    // The size of the whole output picture in pixels (both eyes side by side for a stereo head).
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    // Draw calls of the last frame drawn.
    virtual int drawCalls() const = 0;
    // Draws this frame (also when not drawing every frame) and writes the picture as a PNG file at its
    // end; false, with a log error, when it cannot.
    virtual bool captureFrame(const std::filesystem::path& png) = 0;
    // Waits until the pictures captured so far are written (they may be encoded off the main thread) and
    // returns the files that could not be written, each also named in the log.
    virtual std::vector<std::filesystem::path> finishCaptures() { return {}; }
};
