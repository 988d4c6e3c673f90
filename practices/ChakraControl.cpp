/*
 * Writes one clamped level to all four colour channels each frame: alpha 1.5 gives (1, 1, 1, 1).
 */
#include "practices/ChakraControl.h"

#include "engine/math/MathUtil.h"

void ChakraControl::update() {
    const float c = clamp01(alpha);
    renderers_.clear();
    gameObject().getComponentsInChildren<ParticleSystemRenderer>(renderers_);
    for (ParticleSystemRenderer* r : renderers_)
        r->material()->setColor(Color(c, c, c, c));
}
