/*
 * Holds a reference to a mesh and describes it as a field, while "material" goes through the
 * Renderer base's getter and setter.
 */
#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

// Draws a mesh with its material.
class MeshRenderer : public Renderer {
public:
    Ref<Mesh> mesh;

    static void describe(TypeBuilder<MeshRenderer>& t) {
        t.field("mesh", &MeshRenderer::mesh)
            .property("material", &Renderer::materialAsset, &Renderer::setSharedMaterial);
    }
};
