#include "practices/LaserStart.h"

#include "practices/MissingReference.h"

void LaserStart::start() {
    if (!FirePoint) logMissingReference(*this, "LaserStart", "FirePoint");
    if (!RayParticles) logMissingReference(*this, "LaserStart", "RayParticles");
    if (BeamTemplates.empty() || !BeamTemplates[0]) logMissingReference(*this, "LaserStart", "BeamTemplates");
}

void LaserStart::Fire(bool f) {
    if (f == fire) return;
    if (fire) {
        // Switching off: the beam stops its work and dissolves; it goes 1 s later.
        if (LaserScript) LaserScript->DisablePrepare();
        if (LaserScript2) LaserScript2->fadeOut();
        if (Instance) destroy(*Instance, kFadeLife);
    } else {
        // Switching on: a beam still fading goes at once; a new one follows the hand from the fire point.
        if (Instance) destroy(*Instance);
        Instance.reset();
        LaserScript.reset();
        LaserScript2.reset();
        const auto index = static_cast<size_t>(BeamTemplateIndex);
        if (index < BeamTemplates.size() && BeamTemplates[index] && FirePoint) {
            if (SceneObject* beam = instantiate(*BeamTemplates[index])) {
                beam->transform().setPositionAndRotation(FirePoint->position(), FirePoint->rotation());
                beam->transform().setParent(&transform(), true);
                Instance = beam;
                LaserScript = beam->findComponent<Tarq_Laser>();
                LaserScript2 = beam->findComponent<DissolvingBeam>();
            }
        }
    }
    fire = f;
    if (RayParticles) RayParticles->setActive(f);
}
