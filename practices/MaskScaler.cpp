/*
 * Writes the mask's scale and offset every frame, once start has found a renderer.
 */
#include "practices/MaskScaler.h"

#include "engine/core/Logger.h"

void MaskScaler::start() {
    if (!targetRenderer) {
        log().error("Renderer не назначен! Скрипт не будет работать.");
        return;
    }
    maskMaterial = targetRenderer->material();
}

void MaskScaler::update() {
    if (!maskMaterial) return;
    const float s = currentScale;
    maskMaterial->setVector(MaskScalePropertyName, Vec4(s, s, 0.0f, 0.0f));
    // At s = 2 the offset is -0.5, so 0.5 * 2 - 0.5 keeps the centre at 0.5.
    const float o = (1.0f - s) / 2.0f;
    maskMaterial->setVector(MaskOffsetPropertyName, Vec4(o, o, 0.0f, 0.0f));
}
