#pragma once

#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DissolvingBeam.h"
#include "practices/Tarq_Laser.h"

// A hand's beam spawner. Fire(true) makes a beam from the first template at `FirePoint` and hangs it
// under the spawner, so that it follows the hand; Fire(false) lets the beam fade and destroys it 1 s
// later (at once if the spawner is switched on again before). `RayParticles` shows while the spawner
// is on. Only a change of state acts, so the portal controller may call Fire every frame.
class LaserStart : public Behaviour {
public:
    Ref<Transform> FirePoint;
    std::vector<Ref<SceneObject>> BeamTemplates;
    Ref<SceneObject> RayParticles;
    bool fire = false;

    static constexpr double kFadeLife = 1.0;  // seconds a switched-off beam lives on

    void Fire(bool f);

    static void describe(TypeBuilder<LaserStart>& t) {
        t.field("FirePoint", &LaserStart::FirePoint)
            .field("BeamTemplates", &LaserStart::BeamTemplates)
            .field("RayParticles", &LaserStart::RayParticles)
            .field("fire", &LaserStart::fire)
            .method("Fire", &LaserStart::Fire);
    }

    // The beam made last (empty once destroyed).
    SceneObject* instance() const { return Instance.get(); }

protected:
    void start() override;

private:
    int BeamTemplateIndex = 0;
    Ref<SceneObject> Instance;
    Ref<Tarq_Laser> LaserScript;
    Ref<DissolvingBeam> LaserScript2;
};
