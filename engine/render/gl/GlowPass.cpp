#include "engine/render/gl/GlowPass.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/RenderView.h"
#include "engine/render/gl/ShaderProgram.h"

namespace {
constexpr const char* kBright = "Stillroom/Post/GlowBright";
constexpr const char* kBlur = "Stillroom/Post/GlowBlur";
constexpr const char* kAdd = "Stillroom/Post/GlowAdd";
}  // namespace

GlowPass::GlowPass(GlResources& gl) : gl_(gl) {
    glGenVertexArrays(1, &vao_);
}

GlowPass::~GlowPass() {
    glDeleteVertexArrays(1, &vao_);
}

// One full-screen triangle of a shader reading the texture source, into target (the picture when null);
// (x, y) is the blur's step, or the add's intensity in x.
void GlowPass::fullScreen(const char* shader, unsigned source, FrameBuffer* target, int width, int height,
                          float x, float y) {
    ShaderProgram* p = gl_.programs.get(shader);
    if (target) target->bind();
    glViewport(0, 0, width, height);
    glUseProgram(p->id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (int l = glGetUniformLocation(p->id(), "_MainTex"); l >= 0) glUniform1i(l, 0);
    if (int l = glGetUniformLocation(p->id(), "_Threshold"); l >= 0) glUniform1f(l, kThreshold);
    if (int l = glGetUniformLocation(p->id(), "_Direction"); l >= 0) glUniform2f(l, x, y);
    if (int l = glGetUniformLocation(p->id(), "_Intensity"); l >= 0) glUniform1f(l, x);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    gl_.state.countDraw();
}

void GlowPass::apply(FrameBuffer& picture) {
    const int w = std::max(1, picture.width() / kDownscale), h = std::max(1, picture.height() / kDownscale);
    bright_.resize(w, h, false);
    blurred_.resize(w, h, false);
    // The full-screen draws cover the whole picture at once, not once per eye.
    RenderView whole;
    whole.width = picture.width();
    whole.height = picture.height();
    gl_.binder.setView(whole);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(vao_);
    fullScreen(kBright, picture.color(), &bright_, w, h, 0.0f, 0.0f);
    fullScreen(kBlur, bright_.color(), &blurred_, w, h, 1.0f / static_cast<float>(w), 0.0f);
    fullScreen(kBlur, blurred_.color(), &bright_, w, h, 0.0f, 1.0f / static_cast<float>(h));
    picture.bind();
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    fullScreen(kAdd, bright_.color(), nullptr, picture.width(), picture.height(), kIntensity, 0.0f);
    glDisable(GL_BLEND);
    gl_.state.invalidate();  // set around the state kept
}
