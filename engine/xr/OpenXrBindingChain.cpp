#include "engine/xr/OpenXrBindingChain.h"

#include <EGL/egl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <new>

#define XR_NO_PROTOTYPES
#define XR_USE_GRAPHICS_API_OPENGL
#define XR_USE_PLATFORM_XLIB
#define XR_USE_PLATFORM_EGL
#include <openxr/openxr.h>
#include <openxr/openxr_platform.h>

#include "engine/render/GraphicsBinding.h"

static_assert(sizeof(XrGraphicsBindingOpenGLXlibKHR) <= 128 && sizeof(XrGraphicsBindingEGLMNDX) <= 128);

OpenXrBindingChain::OpenXrBindingChain(const GraphicsBinding& binding) : storage_{} {
    if (binding.kind == GraphicsBinding::Kind::Glx) {
        auto* glx = new (storage_) XrGraphicsBindingOpenGLXlibKHR{};
        glx->type = XR_TYPE_GRAPHICS_BINDING_OPENGL_XLIB_KHR;
        glx->xDisplay = static_cast<Display*>(binding.display);
        glx->visualid = binding.visualId;
        glx->glxFBConfig = static_cast<GLXFBConfig>(binding.config);
        glx->glxDrawable = binding.drawable;
        glx->glxContext = static_cast<GLXContext>(binding.context);
    } else {
        auto* egl = new (storage_) XrGraphicsBindingEGLMNDX{};
        egl->type = XR_TYPE_GRAPHICS_BINDING_EGL_MNDX;
        egl->getProcAddress = reinterpret_cast<PFNEGLGETPROCADDRESSPROC>(binding.getProcAddress);
        egl->display = binding.display;
        egl->config = binding.config;
        egl->context = binding.context;
    }
}
