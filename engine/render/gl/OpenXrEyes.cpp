#include "engine/render/gl/OpenXrEyes.h"

#include <epoxy/gl.h>

// The swapchain images of the OpenGL extension (no platform's types are needed for them).
#define XR_USE_GRAPHICS_API_OPENGL
#include <openxr/openxr_platform.h>

#include <array>

#include "engine/core/World.h"
#include "engine/render/gl/FrameBuffer.h"
#include "engine/xr/DisplayLoaders.h"
#include "engine/xr/OpenXrLoader.h"
#include "engine/xr/OpenXrSession.h"

OpenXrEyes::~OpenXrEyes() {
    if (owner_) owner_->onEnd(nullptr);
    release();
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
}

OpenXrSession* OpenXrEyes::session(World& world) {
    auto* manager = world.service<DisplayLoaders>();
    auto* loader = manager ? dynamic_cast<OpenXrLoader*>(manager->activeLoader()) : nullptr;
    return loader ? loader->session() : nullptr;
}

void OpenXrEyes::release() {
    for (Eye& e : eyes_) {
        if (e.swapchain && owner_) owner_->api().xrDestroySwapchain(e.swapchain);
        e = Eye{};
    }
    owner_ = nullptr;
    width_ = height_ = 0;
}

bool OpenXrEyes::make(OpenXrSession& session, int width, int height) {
    if (owner_) owner_->onEnd(nullptr);
    release();
    const OpenXrApi& api = session.api();
    // sRGB images where the runtime has them: the pictures hold display-ready values, which are copied
    // unchanged and shown as they are.
    uint32_t count = 0;
    api.xrEnumerateSwapchainFormats(session.handle(), 0, &count, nullptr);
    std::vector<int64_t> formats(count);
    if (count) api.xrEnumerateSwapchainFormats(session.handle(), count, &count, formats.data());
    int64_t format = 0;
    for (int64_t wanted : {int64_t{GL_SRGB8_ALPHA8}, int64_t{GL_RGBA8}})
        for (int64_t f : formats)
            if (!format && f == wanted) format = f;
    if (!format) return false;
    owner_ = &session;
    session.onEnd([this] { release(); });
    for (Eye& e : eyes_) {
        XrSwapchainCreateInfo info = xrStruct<XrSwapchainCreateInfo>(XR_TYPE_SWAPCHAIN_CREATE_INFO);
        info.usageFlags = XR_SWAPCHAIN_USAGE_COLOR_ATTACHMENT_BIT | XR_SWAPCHAIN_USAGE_TRANSFER_DST_BIT;
        info.format = format;
        info.sampleCount = 1;
        info.width = static_cast<uint32_t>(width);
        info.height = static_cast<uint32_t>(height);
        info.faceCount = 1;
        info.arraySize = 1;
        info.mipCount = 1;
        if (XR_FAILED(api.xrCreateSwapchain(session.handle(), &info, &e.swapchain))) {
            e.swapchain = XR_NULL_HANDLE;
            release();
            return false;
        }
        api.xrEnumerateSwapchainImages(e.swapchain, 0, &count, nullptr);
        std::vector<XrSwapchainImageOpenGLKHR> images(
            count, xrStruct<XrSwapchainImageOpenGLKHR>(XR_TYPE_SWAPCHAIN_IMAGE_OPENGL_KHR));
        if (XR_FAILED(api.xrEnumerateSwapchainImages(
                e.swapchain, count, &count, reinterpret_cast<XrSwapchainImageBaseHeader*>(images.data())))) {
            release();
            return false;
        }
        for (const auto& image : images)
            e.images.push_back(image.image);
    }
    width_ = width;
    height_ = height;
    return true;
}

bool OpenXrEyes::submit(unsigned left, int leftX, unsigned right, int rightX, int width, int height) {
    OpenXrSession* s = session(world_);
    if (!s || !s->shouldRender() || width <= 0 || height <= 0) return false;
    const int w = width, h = height;
    if ((owner_ != s || w != width_ || h != height_) && !make(*s, w, h)) return false;
    if (!fbo_) glGenFramebuffers(1, &fbo_);
    const OpenXrApi& api = s->api();
    const unsigned pictures[2] = {left, right};
    const int from[2] = {leftX, rightX};
    std::array<XrCompositionLayerProjectionView, 2> views;
    for (int eye = 0; eye < 2; ++eye) {
        Eye& e = eyes_[eye];
        uint32_t index = 0;
        XrSwapchainImageWaitInfo wait = xrStruct<XrSwapchainImageWaitInfo>(XR_TYPE_SWAPCHAIN_IMAGE_WAIT_INFO);
        wait.timeout = XR_INFINITE_DURATION;
        if (XR_FAILED(api.xrAcquireSwapchainImage(e.swapchain, nullptr, &index)) || index >= e.images.size())
            return false;
        if (XR_FAILED(api.xrWaitSwapchainImage(e.swapchain, &wait))) return false;
        // The eye's picture, copied as it is into the image.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, e.images[index], 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, pictures[eye]);
        glDisable(GL_FRAMEBUFFER_SRGB);
        glBlitFramebuffer(from[eye], 0, from[eye] + w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (XR_FAILED(api.xrReleaseSwapchainImage(e.swapchain, nullptr))) return false;
        views[eye] = xrStruct<XrCompositionLayerProjectionView>(XR_TYPE_COMPOSITION_LAYER_PROJECTION_VIEW);
        views[eye].pose = s->view(eye).pose;
        views[eye].fov = s->view(eye).fov;
        views[eye].subImage.swapchain = e.swapchain;
        views[eye].subImage.imageRect = {{0, 0}, {w, h}};
    }
    s->submit(views);
    return true;
}
