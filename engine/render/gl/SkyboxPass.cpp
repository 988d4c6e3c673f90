#include "engine/render/gl/SkyboxPass.h"

#include <epoxy/gl.h>

#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/RenderView.h"
#include "engine/render/gl/ShaderProgram.h"

SkyboxPass::SkyboxPass(GlResources& gl) : gl_(gl) {
    glGenVertexArrays(1, &vao_);
}

SkyboxPass::~SkyboxPass() {
    glDeleteVertexArrays(1, &vao_);
}

void SkyboxPass::draw(const RenderView& v, Scene& scene) {
    Material* sky = scene.settings.skybox.get();
    if (!sky) return;
    ShaderProgram* p = gl_.programs.get(sky->shader);
    gl_.binder.use(*p, Mat4(1.0f));
    gl_.binder.applyMaterial(*p, sky);
    GlState& s = gl_.state;
    s.enable(GL_DEPTH_TEST, false);
    s.depthMask(false);
    s.enable(GL_BLEND, false);
    s.enable(GL_CULL_FACE, false);
    s.bindVertexArray(vao_);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 3, v.eyes());
    s.countDraw();
}
