#pragma once

#include <string>

#include "engine/render/GraphicsBinding.h"

struct SDL_Window;
class Logger;

// An OpenGL 4.3 core context through SDL2: in a window on the desktop, or offscreen through SDL2's
// offscreen video driver (EGL; Mesa's software rasteriser where there is no GPU). A window that cannot
// open falls back to offscreen with a log line. Throws std::runtime_error when no context can be made.
class GlContext {
public:
    GlContext(bool window, int width, int height, const std::string& title, Logger& log);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    bool hasWindow() const { return hasWindow_; }
    SDL_Window* window() const { return window_; }
    // The size of the window's drawable area in pixels (the requested size offscreen).
    void drawableSize(int& w, int& h) const;
    void swap();
    // "4.5 (Core Profile) Mesa ..., llvmpipe ..."
    std::string description() const;
    // The context's native handles (GLX in a window on X11, else EGL), for a device API to draw with it;
    // false when neither answers for the current context.
    bool graphicsBinding(GraphicsBinding& out) const;

private:
    bool open(bool window, int width, int height, const std::string& title, std::string& why);
    void close();

    SDL_Window* window_ = nullptr;
    void* gl_ = nullptr;
    bool hasWindow_ = false;
    bool videoUp_ = false;
    int width_ = 0;
    int height_ = 0;
};
