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
    Mat4 rotationOnly = v.view;
    rotationOnly[3] = Vec4(0, 0, 0, 1);
    gl_.binder.use(*p, v, Mat4(1.0f));
    gl_.binder.applyMaterial(*p, sky);
    if (p->engine().invViewProj >= 0)
        glUniformMatrix4fv(p->engine().invViewProj, 1, GL_FALSE, &glm::inverse(v.proj * rotationOnly)[0][0]);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++gl_.drawCalls;
    gl_.binder.forget();
}
