#include "engine/render/gl/MeshCache.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/gl/GlState.h"

MeshCache::~MeshCache() {
    for (auto& [m, g] : meshes_)
        release(g);
}

void MeshCache::release(GpuMesh& g) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
}

MeshCache::GpuMesh* MeshCache::get(Mesh& mesh) {
    auto it = meshes_.find(&mesh);
    if (it != meshes_.end()) {
        if (it->second.mesh.get() == &mesh) return &it->second;
        // Another mesh now lives where a destroyed one was: make its copy anew.
        release(it->second);
        meshes_.erase(it);
    }
    if (mesh.indices.empty()) return nullptr;
    state_.invalidate();  // making the copy binds its vertex array and buffers
    GpuMesh g;
    g.mesh = &mesh;
    std::vector<float> interleaved;
    interleaved.reserve(mesh.positions.size() * 8);
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
        const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0.0f);
        interleaved.insert(interleaved.end(), {mesh.positions[i].x, mesh.positions[i].y, mesh.positions[i].z,
                                               n.x, n.y, n.z, uv.x, uv.y});
    }
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &g.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    state_.countBufferUpload();
    state_.countBufferUpload();
    g.count = static_cast<int>(mesh.indices.size());
    return &(meshes_[&mesh] = std::move(g));
}
