#include "practices/LaserStart.h"

#include <string>

#include "engine/core/Logger.h"

void LaserStart::start() {
    const std::string at = gameObject().path() + ": LaserStart.";
    if (!FirePoint) log().error(at + "FirePoint is not set; no beam is made");
    if (BeamTemplates.empty() || !BeamTemplates[0])
        log().error(at + "BeamTemplates has no first template; no beam is made");
    if (!RayParticles) log().error(at + "RayParticles is not set; no ray particles are shown");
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
