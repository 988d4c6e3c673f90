#pragma once

#include "PracticeWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "practices/orbController.h"

// The orb as a scene template: orbController and a particle system at the root; children Glow (MR),
// Core (MR2), Sparks (particles), Hidden (inactive particles) and Hum (the sound).
inline SceneObject* makeOrbTemplate(PracticeWorld& w) {
    Scene& s = *w.scene;
    SceneObject* orb = s.createDormant("Orb");
    s.addTemplate(*orb);
    orb->transform().setPosition(Vec3(0, 5, 0));
    auto* look = orb->addComponent<orbController>();
    orb->addComponent<ParticleSystem>();
    SceneObject* glow = s.createDormant("Glow", &orb->transform());
    look->MR = glow->addComponent<MeshRenderer>();
    look->MR->setSharedMaterial(Ref<Material>(w.material()));
    SceneObject* core = s.createDormant("Core", &orb->transform());
    look->MR2 = core->addComponent<MeshRenderer>();
    look->MR2->setSharedMaterial(Ref<Material>(w.material()));
    s.createDormant("Sparks", &orb->transform())->addComponent<ParticleSystem>();
    SceneObject* hidden = s.createDormant("Hidden", &orb->transform());
    hidden->addComponent<ParticleSystem>();
    hidden->setActive(false);
    s.createDormant("Hum", &orb->transform())->addComponent<AudioSource>()->volume = 0.7f;
    return orb;
}

inline int countNamed(const Scene& scene, const char* name) {
    int n = 0;
    for (const auto& o : scene.objects())
        if (o->isLive() && o->name() == name) ++n;
    return n;
}
