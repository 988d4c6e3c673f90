#include "engine/render/gl/GlContext.h"

#include <SDL2/SDL.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <epoxy/glx.h>

#include <stdexcept>

#include "engine/core/Logger.h"

GlContext::GlContext(bool window, int width, int height, const std::string& title, Logger& log)
    : width_(width), height_(height) {
    std::string why;
    if (window) {
        if (open(true, width, height, title, why)) return;
        log.warning("window: cannot open one (" + why + "); drawing offscreen");
        close();
    }
    if (!open(false, width, height, title, why))
        throw std::runtime_error("no OpenGL 4.3 context, not even offscreen (" + why + ")");
}

GlContext::~GlContext() {
    close();
}

bool GlContext::open(bool window, int width, int height, const std::string& title, std::string& why) {
    // The offscreen driver is chosen over any driver named in the environment.
    if (!window)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // SDL picks the video driver here, so the hint has to be set before.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = SDL_GetError();
        return false;
    }
    videoUp_ = true;
    // Without a display SDL2 may fall back to a driver that shows nothing.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (window && driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy")) {
        why = "no display answers";
        return false;
    }
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // every pass draws into framebuffers of its own
    Uint32 flags = SDL_WINDOW_OPENGL | (window ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    window_ =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        why = SDL_GetError();
        return false;
    }
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) {
        why = SDL_GetError();
        return false;
    }
    // epoxy gives ten times the major version plus the minor, so 4.5 is 45 and passes while 4.1 is
    // 41 and fails. It asks the current context, which SDL_GL_CreateContext has just set.
    if (epoxy_gl_version() < 43) {
        why = "OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." +
              std::to_string(epoxy_gl_version() % 10) + " only, 4.3 is needed";
        return false;
    }
    if (window) SDL_GL_SetSwapInterval(1);
    // Offscreen there is still a hidden SDL window in window_; hasWindow_ tells the two cases
    // apart for swap() and drawableSize().
    hasWindow_ = window;
    return true;
}

// Undoes whatever part of open() succeeded. Each handle is cleared after use, so a second call
// does nothing, and videoUp_ pairs one quit with one init.
void GlContext::close() {
    if (gl_) SDL_GL_DeleteContext(gl_);
    gl_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoUp_ = false;
    hasWindow_ = false;
}

void GlContext::drawableSize(int& w, int& h) const {
    w = width_;
    h = height_;
    if (hasWindow_) SDL_GL_GetDrawableSize(window_, &w, &h);
}

void GlContext::swap() {
    if (hasWindow_) SDL_GL_SwapWindow(window_);
}

std::string GlContext::description() const {
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_VERSION) + ", " + text(GL_RENDERER);
}

bool GlContext::graphicsBinding(GraphicsBinding& out) const {
    out = GraphicsBinding{};
    glGetIntegerv(GL_MAJOR_VERSION, &out.glMajor);
    glGetIntegerv(GL_MINOR_VERSION, &out.glMinor);
    // SDL2 draws through EGL offscreen and on Wayland, through GLX on X11 unless told otherwise.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string(driver) == "x11" && glXGetCurrentContext()) {
        Display* display = glXGetCurrentDisplay();
        GLXContext context = glXGetCurrentContext();
        int id = 0, screen = 0, count = 0;
        glXQueryContext(display, context, GLX_FBCONFIG_ID, &id);
        glXQueryContext(display, context, GLX_SCREEN, &screen);
        const int attributes[] = {GLX_FBCONFIG_ID, id, None};
        GLXFBConfig* configs = glXChooseFBConfig(display, screen, attributes, &count);
        if (!configs || count < 1) return false;
        int visual = 0;
        glXGetFBConfigAttrib(display, configs[0], GLX_VISUAL_ID, &visual);
        out.kind = GraphicsBinding::Kind::Glx;
        out.display = display;
        out.context = context;
        out.config = configs[0];
        out.drawable = glXGetCurrentDrawable();
        out.visualId = static_cast<unsigned>(visual);
        XFree(configs);
        return true;
    }
    EGLContext context = eglGetCurrentContext();
    if (context == EGL_NO_CONTEXT) return false;
    EGLDisplay display = eglGetCurrentDisplay();
    EGLint id = 0, count = 0;
    eglQueryContext(display, context, EGL_CONFIG_ID, &id);
    const EGLint attributes[] = {EGL_CONFIG_ID, id, EGL_NONE};
    EGLConfig config = nullptr;
    if (!eglChooseConfig(display, attributes, &config, 1, &count) || count < 1) return false;
    out.kind = GraphicsBinding::Kind::Egl;
    out.display = display;
    out.context = context;
    out.config = config;
    out.getProcAddress = [](const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); };
    return true;
}
