#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

// Drives the ceiling's mask material: each frame the mask texture's coordinates are scaled by
// `currentScale` about the texture centre ("_MaskScale" = (s, s, 0, 0), "_MaskOffset" = ((1 - s) / 2,
// (1 - s) / 2, 0, 0)), on the target renderer's own material copy taken before the first frame.
class MaskScaler : public Behaviour {
public:
    Ref<Renderer> targetRenderer;  // Настройки маски
    float currentScale = 1.0f;  // Текущий желаемый масштаб (от 1.0 до 5.0); written as it is

    static void describe(TypeBuilder<MaskScaler>& t) {
        t.field("targetRenderer", &MaskScaler::targetRenderer)
            .field("currentScale", &MaskScaler::currentScale);
    }

protected:
    void start() override;
    void update() override;

private:
    static constexpr const char* MaskScalePropertyName = "_MaskScale";
    static constexpr const char* MaskOffsetPropertyName = "_MaskOffset";

    Ref<Material> maskMaterial;  // owned by the target renderer
};
