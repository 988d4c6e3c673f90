#pragma once

#include <unordered_map>

#include "engine/core/Ref.h"

class GlState;
class Mesh;

// The GL copies of meshes: one vertex array per mesh (position, normal, uv interleaved; 32-bit
// indices), made on first use and anew when another mesh comes to live where a destroyed one was.
class MeshCache {
public:
    struct GpuMesh {
        Ref<Mesh> mesh;
        unsigned vao = 0, vbo = 0, ibo = 0;
        int count = 0;  // indices
    };

    explicit MeshCache(GlState& state) : state_(state) {}
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // nullptr for a mesh without triangles.
    GpuMesh* get(Mesh& mesh);

private:
    static void release(GpuMesh& g);

    GlState& state_;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
};
