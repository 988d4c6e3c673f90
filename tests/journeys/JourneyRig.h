#pragma once

#include <memory>

#include "app/Startup.h"
#include "engine/core/Scene.h"
#include "engine/core/SimulatedClock.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"

// A flying body for the journeys' tests: a floating rigid body "Rig" carrying the main camera "Head", at
// 50 frames per second so that each frame holds one physics step of 0.02 s.
struct JourneyRig {
    std::unique_ptr<World> owned = startWith50Fps();
    World& world = *owned;
    Scene& scene = world.scenes().createScene("journey");
    SceneObject* rig = scene.createObject("Rig");
    Rigidbody* body = makeBody(*rig);
    SceneObject* head = makeHead(scene, *rig);

    static std::unique_ptr<World> startWith50Fps() {
        StartOptions options;
        options.clock = std::make_unique<SimulatedClock>(50.0);
        return startWorld(std::move(options));
    }
    static Rigidbody* makeBody(SceneObject& o) {
        o.addComponent<SphereCollider>()->radius = 0.5f;
        Rigidbody* b = o.addComponent<Rigidbody>();
        b->useGravity = false;
        b->angularDrag = 0.0f;
        return b;
    }
    static SceneObject* makeHead(Scene& scene, SceneObject& rig) {
        SceneObject* h = scene.createObject("Head", &rig.transform());
        h->setTag("MainCamera");
        h->addComponent<Camera>()->stereo = true;
        return h;
    }
};
