#include "engine/render/gl/SkinnedMeshDrawer.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/RenderView.h"
#include "engine/render/gl/ShaderProgram.h"

SkinnedMeshDrawer::~SkinnedMeshDrawer() {
    for (auto& [m, s] : skins_)
        glDeleteBuffers(1, &s.buffer);
}

void SkinnedMeshDrawer::draw(const RenderView& v, ShaderProgram& p, const Material* material,
                             SkinnedMeshRenderer& r) {
    Mesh& mesh = *r.mesh;
    MeshCache::GpuMesh* g = gl_.meshes.get(mesh);
    if (!g) return;
    Skin& s = skins_[&mesh];
    // A new vertex array (a new mesh, or one made anew where a destroyed one was) gets its skin attributes.
    if (s.mesh.get() != &mesh || s.vao != g->vao) {
        if (s.buffer) glDeleteBuffers(1, &s.buffer);
        s.mesh = &mesh;
        s.vao = g->vao;
        const auto n = static_cast<GLsizeiptr>(mesh.positions.size());
        const GLsizeiptr jointBytes = n * static_cast<GLsizeiptr>(sizeof(glm::uvec4));
        const GLsizeiptr weightBytes = n * static_cast<GLsizeiptr>(sizeof(Vec4));
        glBindVertexArray(s.vao);
        glGenBuffers(1, &s.buffer);
        glBindBuffer(GL_ARRAY_BUFFER, s.buffer);
        glBufferData(GL_ARRAY_BUFFER, jointBytes + weightBytes, nullptr, GL_STATIC_DRAW);
        if (mesh.joints.size() == mesh.positions.size() && mesh.weights.size() == mesh.positions.size()) {
            glBufferSubData(GL_ARRAY_BUFFER, 0, jointBytes, mesh.joints.data());
            glBufferSubData(GL_ARRAY_BUFFER, jointBytes, weightBytes, mesh.weights.data());
        }
        glEnableVertexAttribArray(6);
        glVertexAttribIPointer(6, 4, GL_UNSIGNED_INT, 0, nullptr);
        glEnableVertexAttribArray(7);
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, 0, reinterpret_cast<void*>(jointBytes));
        glBindVertexArray(0);
        gl_.state.invalidate();  // set around the state kept
        gl_.state.countBufferUpload();
    }
    auto [it, added] = uniforms_.try_emplace(p.id());
    if (added) {
        it->second.joints = glGetUniformLocation(p.id(), "u_joints");
        it->second.skinned = glGetUniformLocation(p.id(), "u_skinned");
    }
    const Uniforms& u = it->second;
    const std::vector<Mat4>& bones = r.boneMatrices();

    gl_.binder.use(p, r.transform().localToWorldMatrix());
    gl_.binder.applyMaterial(p, material);
    gl_.binder.applyState(p);
    const GLsizei count = static_cast<GLsizei>(std::min<size_t>(bones.size(), kMaxJoints));
    if (u.joints >= 0 && count > 0) {
        glUniformMatrix4fv(u.joints, count, GL_FALSE, &bones[0][0][0]);
        gl_.state.countUniforms();
    }
    if (u.skinned >= 0) {
        glUniform1i(u.skinned, count > 0 ? 1 : 0);
        gl_.state.countUniforms();
    }
    gl_.state.bindVertexArray(g->vao);
    glDrawElementsInstanced(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr, v.eyes());
    gl_.state.countDraw();
    // The program draws unskinned meshes too.
    if (u.skinned >= 0) {
        glUniform1i(u.skinned, 0);
        gl_.state.countUniforms();
    }
}
