#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/render/Renderer.h"

// Draws the live particles of the particle system on the same object with its material.
class ParticleSystemRenderer : public Renderer {
public:
    static void describe(TypeBuilder<ParticleSystemRenderer>& t) {
        t.property("material", &Renderer::materialAsset, &Renderer::setSharedMaterial);
    }
};
