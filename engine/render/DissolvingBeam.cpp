/*
 * Runs a beam's fade: fadeOut() sets a flag once, and update() then advances the dissolve until it
 * reaches 1.
 */
#include "engine/render/DissolvingBeam.h"

#include <algorithm>

#include "engine/render/ParticleSystem.h"

void DissolvingBeam::fadeOut() {
    if (fading_) return;
    fading_ = true;
    transform().setParent(nullptr);
    for (ParticleSystem* p : getComponentsInChildren<ParticleSystem>())
        p->stop();
}

void DissolvingBeam::update() {
    if (!fading_) return;
    // With fadeTime 2, a frame of 0.5 s adds 0.25; a fadeTime of 0 or less finishes at once.
    dissolve_ = fadeTime > 0.0f ? std::min(1.0f, dissolve_ + time().deltaTime() / fadeTime) : 1.0f;
}
