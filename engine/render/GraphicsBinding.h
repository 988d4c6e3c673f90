#pragma once

// The renderer's OpenGL context as a device API (the OpenXR session) is handed it: through GLX on X11 or
// through EGL (offscreen, Wayland), with the native handles as plain pointers and numbers. A world has
// one when its renderer draws with OpenGL; the context is current on the main thread all run long.
struct GraphicsBinding {
    enum class Kind { Glx, Egl };
    Kind kind = Kind::Egl;
    void* display = nullptr;                         // Display* (GLX) or EGLDisplay
    void* context = nullptr;                         // GLXContext or EGLContext
    void* config = nullptr;                          // GLXFBConfig or EGLConfig
    unsigned long drawable = 0;                      // GLXDrawable (GLX only)
    unsigned visualId = 0;                           // the X visual of the GLX config (GLX only)
    void* (*getProcAddress)(const char*) = nullptr;  // eglGetProcAddress (EGL only)
    int glMajor = 0;                                 // the context's OpenGL version
    int glMinor = 0;
};
