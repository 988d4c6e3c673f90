/*
 * Keeps a renderer's material in two slots, the shared one and an own copy that wins once
 * material() has made it, until setSharedMaterial() drops it.
 */
#include "engine/render/Renderer.h"

Renderer::~Renderer() = default;

Material* Renderer::sharedMaterial() const {
    return own_ ? own_.get() : shared_.get();
}

void Renderer::setSharedMaterial(Ref<Material> material) {
    shared_ = material;
    own_.reset();
}

Material* Renderer::material() {
    if (!own_) {
        if (shared_) {
            own_ = shared_->clone();
        } else {
            own_ = std::make_unique<Material>();
            own_->name = "Default (Instance)";
        }
    }
    return own_.get();
}
