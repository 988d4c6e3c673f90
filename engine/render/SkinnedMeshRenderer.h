#pragma once

#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "engine/render/Animator.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

class AnimatorController;

// A renderer for a body or hand mesh that components hand over at run time: setMesh gives, swaps or
// (with an empty reference) removes the mesh; with no mesh nothing is drawn. Like every renderer it has
// its own material instance (material()). It is a mesh renderer, so the renderers draw it on the mesh
// path; lookups for a MeshRenderer find it too.
//
// A mesh with a skin is drawn skinned (on the GPU): its bones are the joints of the same names in the
// skeleton of the nearest Animator on this object or above it, posed as that animator left them this
// frame. Without an animator, or for joints its skeleton lacks, the mesh keeps its bind pose.
class SkinnedMeshRenderer : public MeshRenderer {
public:
    Mesh* sharedMesh() const { return mesh.get(); }
    void setMesh(Ref<Mesh> m) { mesh = m; }
    void removeMesh() { mesh = Ref<Mesh>(); }

    // One matrix per joint of the mesh's skin, taking the mesh from its bind pose to the pose now, in this
    // renderer's own space. Empty for a mesh without a skin. Allocates only when the mesh or the
    // animator's controller changes.
    const std::vector<Mat4>& boneMatrices();

    static void describe(TypeBuilder<SkinnedMeshRenderer>& t) {
        t.field("mesh", &MeshRenderer::mesh)
            .property("material", &Renderer::materialAsset, &Renderer::setSharedMaterial);
    }

private:
    Ref<Animator> animator_;
    bool lookedUp_ = false;
    const Mesh* mappedMesh_ = nullptr;
    const AnimatorController* mappedController_ = nullptr;
    std::vector<int> bones_;  // the animator's joint of each skin joint, -1 for none
    std::vector<Mat4> matrices_;
};
