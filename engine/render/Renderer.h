#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/RenderScene.h"

// What every renderer has: the material it draws with. The shared material is the asset set in the
// scene; material() gives the renderer its own copy, made on first use and owned by the renderer, so
// changes to it touch no other renderer. From then on the copy is the material in use.
class Renderer : public Behaviour {
public:
    ~Renderer() override;

    // The material in use: the renderer's own copy once made, else the shared material (may be empty).
    Material* sharedMaterial() const;
    // Replaces the material in use; an own copy made before is dropped (references to it read empty).
    void setSharedMaterial(Ref<Material> material);
    // The renderer's own copy, made on first use from the shared material (or from an empty material
    // when none is set).
    Material* material();
    bool hasOwnMaterial() const { return own_ != nullptr; }

    // The scene field "material": the shared asset as set.
    Ref<Material> materialAsset() const { return shared_; }

    Enrolment* enrolment() const override { return world().service<RenderScene>(); }

private:
    Ref<Material> shared_;
    std::unique_ptr<Material> own_;
};
