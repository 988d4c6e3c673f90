#include "engine/render/gl/StereoCompositor.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/World.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/OpenXrEyes.h"
#include "engine/xr/StereoDisplay.h"

StereoCompositor::StereoCompositor(World& world, int eyeWidth, int eyeHeight)
    : world_(world),
      eyeWidth_(eyeWidth),
      eyeHeight_(eyeHeight),
      headset_(std::make_unique<OpenXrEyes>(world)) {
    frame_.resize(eyeWidth * 2, eyeHeight);
}

StereoCompositor::~StereoCompositor() = default;

void StereoCompositor::eyeSize(float scale, int& width, int& height) const {
    const StereoDisplay* display = world_.service<StereoDisplay>();
    if (display && display->enabled() && display->eyeTextureWidth() > 0 && display->eyeTextureHeight() > 0) {
        width = display->eyeTextureWidth();
        height = display->eyeTextureHeight();
        return;
    }
    width = std::max(1, static_cast<int>(std::lround(static_cast<float>(eyeWidth_) * scale)));
    height = std::max(1, static_cast<int>(std::lround(static_cast<float>(eyeHeight_) * scale)));
}

FrameBuffer& StereoCompositor::eye(int eye, int width, int height, bool& remade) {
    remade = eyes_[eye].resize(width, height);
    drawn_ = Drawn::Eyes;
    return eyes_[eye];
}

FrameBuffer& StereoCompositor::bothEyes(int width, int height, bool& remade) {
    remade = false;
    if (width == eyeWidth_ && height == eyeHeight_) {
        drawn_ = Drawn::Output;
        return frame_;
    }
    remade = both_.resize(width * 2, height);
    drawn_ = Drawn::BothEyes;
    return both_;
}

void StereoCompositor::clearOutput() {
    glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo());
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void StereoCompositor::compose(bool stereo) {
    if (stereo) {
        // The headset takes the eyes as they were drawn: each in its own picture or both side by side.
        if (drawn_ == Drawn::Eyes)
            headset_->submit(eyes_[0].fbo(), 0, eyes_[1].fbo(), 0, eyes_[0].width(), eyes_[0].height());
        else if (drawn_ == Drawn::BothEyes)
            headset_->submit(both_.fbo(), 0, both_.fbo(), both_.width() / 2, both_.width() / 2,
                             both_.height());
        else
            headset_->submit(frame_.fbo(), 0, frame_.fbo(), eyeWidth_, eyeWidth_, eyeHeight_);
    }
    if (!stereo || drawn_ == Drawn::Output) return;  // drawn straight into the output picture
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame_.fbo());
    const int w = eyeWidth_, h = eyeHeight_;
    if (drawn_ == Drawn::BothEyes) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, both_.fbo());
        glBlitFramebuffer(0, 0, both_.width(), both_.height(), 0, 0, 2 * w, h, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
        return;
    }
    for (int eye = 0; eye < 2; ++eye) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, eyes_[eye].fbo());
        glBlitFramebuffer(0, 0, eyes_[eye].width(), eyes_[eye].height(), eye * w, 0, (eye + 1) * w, h,
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
}

void StereoCompositor::present(GlContext& context) {
    if (!context.hasWindow()) return;
    int w = 0, h = 0;
    context.drawableSize(w, h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, frame_.width(), frame_.height(), 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    context.swap();
}

std::vector<std::uint8_t> StereoCompositor::readRows(int& width, int& height) const {
    width = frame_.width();
    height = frame_.height();
    std::vector<std::uint8_t> rows(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    return rows;
}

std::vector<std::uint8_t> StereoCompositor::readPixels(int& width, int& height) const {
    std::vector<std::uint8_t> rows = readRows(width, height);
    // OpenGL's rows run bottom first.
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(
            rows.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * stride),
            rows.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y + 1) * stride),
            rows.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(height - 1 - y) * stride));
    return rows;
}
