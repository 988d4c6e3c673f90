#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

// A renderer for a body or hand mesh that components hand over at run time: setMesh gives, swaps or
// (with an empty reference) removes the mesh; with no mesh nothing is drawn. Like every renderer it has
// its own material instance (material()). It is a mesh renderer, so the renderers draw it on the mesh
// path; lookups for a MeshRenderer find it too.
class SkinnedMeshRenderer : public MeshRenderer {
public:
    Mesh* sharedMesh() const { return mesh.get(); }
    void setMesh(Ref<Mesh> m) { mesh = m; }
    void removeMesh() { mesh = Ref<Mesh>(); }

    static void describe(TypeBuilder<SkinnedMeshRenderer>& t) {
        t.field("mesh", &MeshRenderer::mesh)
            .property("material", &Renderer::materialAsset, &Renderer::setSharedMaterial);
    }
};
