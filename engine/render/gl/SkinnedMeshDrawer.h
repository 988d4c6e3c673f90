#pragma once

#include <unordered_map>

#include "engine/core/Ref.h"

class Material;
class Mesh;
class ShaderProgram;
class SkinnedMeshRenderer;
struct GlResources;
struct RenderView;

// Draws skinned meshes, skinned on the GPU: the mesh's vertex array gets its joints and weights
// (attributes 6 and 7) once, and each draw hands the vertex shader the skin's matrices ("u_joints",
// with "u_skinned" set for that draw only), so the CPU's work does not grow with the vertex count. Every
// shader's vertex stage reads the skinned position and normal through the prelude.
class SkinnedMeshDrawer {
public:
    static constexpr int kMaxJoints = 64;  // the size of "u_joints"

    explicit SkinnedMeshDrawer(GlResources& gl) : gl_(gl) {}
    ~SkinnedMeshDrawer();
    SkinnedMeshDrawer(const SkinnedMeshDrawer&) = delete;
    SkinnedMeshDrawer& operator=(const SkinnedMeshDrawer&) = delete;

    void draw(const RenderView& v, ShaderProgram& p, const Material* material, SkinnedMeshRenderer& r);

private:
    struct Skin {
        Ref<Mesh> mesh;
        unsigned vao = 0;
        unsigned buffer = 0;  // joints, then weights
    };
    struct Uniforms {
        int joints = -1;
        int skinned = -1;
    };

    GlResources& gl_;
    std::unordered_map<const Mesh*, Skin> skins_;
    std::unordered_map<unsigned, Uniforms> uniforms_;  // by program
};
