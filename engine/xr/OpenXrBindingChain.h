#pragma once

#include <cstddef>

struct GraphicsBinding;

// The graphics binding that xrCreateSession takes for the renderer's OpenGL context (GLX's or EGL's
// structure), built in storage of its own: the platform headers that describe those structures clash
// with the engine's names, so only this file's source includes them.
class OpenXrBindingChain {
public:
    explicit OpenXrBindingChain(const GraphicsBinding& binding);
    // The structure, to hang on the session's create info.
    const void* next() const { return storage_; }

private:
    static constexpr std::size_t kSize = 128;
    alignas(16) unsigned char storage_[kSize];
};
