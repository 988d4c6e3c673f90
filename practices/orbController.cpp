/*
 * Reads multiplier for the particles and both materials before ChillOut lowers it, so a fade step
 * shows one frame later.
 */
#include "practices/orbController.h"

#include "engine/math/MathUtil.h"
#include "practices/MissingReference.h"

void orbController::start() {
    if (!MR) logMissingReference(*this, "orbController", "MR");
    if (!MR2) logMissingReference(*this, "orbController", "MR2");
    missing_ = !MR || !MR2;
}

void orbController::update() {
    if (missing_) return;
    if (!MR || !MR2) return;  // destroyed since

    // Particles born from now on take the target colour scaled by the clamped charge.
    const Color born = targetColor * clamp01(multiplier);
    systems_.clear();
    gameObject().getComponentsInChildren<ParticleSystem>(systems_);
    for (ParticleSystem* ps : systems_)
        ps->startColor = born;

    MR->material()->setFloat("_Opacity", multiplier * 0.25f);

    // A charge of 1 gives a = 0.5 and an alpha of 0.025.
    const float a = clamp01(multiplier * 0.5f);
    MR2->material()->setColor(Color(0.0f, 0.0f, a, 0.05f * a));

    if (ChillOut) multiplier -= 0.01f;

    if (parent) {
        const Vec3 p = parent->position();
        // Halves the world height instead of subtracting a distance: a parent at 1.6 puts the orb
        // at 0.8.
        transform().setPosition(Vec3(p.x, p.y * 0.5f, p.z));
        // Clearing the reference keeps later frames from placing the orb again.
        parent.reset();
    }
}
