#include "engine/render/gl/GlState.h"

#include <epoxy/gl.h>

void GlState::beginFrame() {
    now_ = Counts();
}

void GlState::invalidate() {
    blend_ = depthTest_ = cull_ = clip_ = depthMask_ = -1;
    blendKnown_ = false;
    depthFunc_ = cullFace_ = program_ = vao_ = arrayBuffer_ = fbo_ = -1;
    activeUnit_ = -1;
    for (long& t : textures_)
        t = -1;
    viewport_[0] = viewport_[1] = viewport_[2] = viewport_[3] = -1;
}

void GlState::enable(unsigned capability, bool on) {
    int* known = capability == GL_BLEND        ? &blend_
                 : capability == GL_DEPTH_TEST ? &depthTest_
                 : capability == GL_CULL_FACE  ? &cull_
                                               : &clip_;
    if (*known == (on ? 1 : 0)) return;
    *known = on ? 1 : 0;
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
    countStateChange();
}

void GlState::blendFunc(unsigned src, unsigned dst, unsigned srcAlpha, unsigned dstAlpha) {
    if (blendKnown_ && src == blendSrc_ && dst == blendDst_ && srcAlpha == blendSrcAlpha_ &&
        dstAlpha == blendDstAlpha_)
        return;
    blendKnown_ = true;
    blendSrc_ = src;
    blendDst_ = dst;
    blendSrcAlpha_ = srcAlpha;
    blendDstAlpha_ = dstAlpha;
    glBlendFuncSeparate(src, dst, srcAlpha, dstAlpha);
    countStateChange();
}

void GlState::depthFunc(unsigned func) {
    if (depthFunc_ == static_cast<long>(func)) return;
    depthFunc_ = static_cast<long>(func);
    glDepthFunc(func);
    countStateChange();
}

void GlState::depthMask(bool on) {
    if (depthMask_ == (on ? 1 : 0)) return;
    depthMask_ = on ? 1 : 0;
    glDepthMask(on ? GL_TRUE : GL_FALSE);
    countStateChange();
}

void GlState::cullFace(unsigned face) {
    if (cullFace_ == static_cast<long>(face)) return;
    cullFace_ = static_cast<long>(face);
    glCullFace(face);
    countStateChange();
}

void GlState::useProgram(unsigned program) {
    if (program_ == static_cast<long>(program)) return;
    program_ = static_cast<long>(program);
    glUseProgram(program);
    countStateChange();
    count(now_.programChanges);
}

void GlState::bindTexture(int unit, unsigned texture) {
    if (textures_[unit] == static_cast<long>(texture)) return;
    if (activeUnit_ != unit) {
        activeUnit_ = unit;
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        countStateChange();
    }
    textures_[unit] = static_cast<long>(texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    countStateChange();
}

void GlState::bindVertexArray(unsigned vao) {
    if (vao_ == static_cast<long>(vao)) return;
    vao_ = static_cast<long>(vao);
    glBindVertexArray(vao);
    countStateChange();
}

void GlState::bindArrayBuffer(unsigned buffer) {
    if (arrayBuffer_ == static_cast<long>(buffer)) return;
    arrayBuffer_ = static_cast<long>(buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    countStateChange();
}

void GlState::bindFramebuffer(unsigned fbo) {
    if (fbo_ == static_cast<long>(fbo)) return;
    fbo_ = static_cast<long>(fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    countStateChange();
}

void GlState::viewport(int x, int y, int width, int height) {
    if (viewport_[0] == x && viewport_[1] == y && viewport_[2] == width && viewport_[3] == height) return;
    viewport_[0] = x;
    viewport_[1] = y;
    viewport_[2] = width;
    viewport_[3] = height;
    glViewport(x, y, width, height);
    countStateChange();
}
