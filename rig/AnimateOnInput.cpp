#include "rig/AnimateOnInput.h"

#include "engine/core/SceneObject.h"

void AnimateOnInput::start() {
    if (!animator && !animationInputs.empty())
        log().warning(gameObject().path() + ": AnimateOnInput has no animator; its inputs drive nothing");
}

void AnimateOnInput::update() {
    if (!animator) return;
    for (const AnimationInput& in : animationInputs)
        if (in.action) animator->setFloat(in.animationPropertyName, in.action->readValue());
}
