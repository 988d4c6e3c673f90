#include "rig/Asteroids.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "practices/MissingReference.h"

void Asteroids::update() {
    t += time().deltaTime();
    if (t > 25.0f && !init) {
        Fire();
        init = true;
    }
}

void Asteroids::Fire() {
    run(Fire(random().range(13.0f, 17.0f)));
}

Sequence Asteroids::Fire(float ping) {
    co_await seconds(ping);
    spawn();
    Fire();
}

void Asteroids::spawn() {
    if (!asteroidTemplate) {
        logMissingReference(*this, "Asteroids", "asteroidTemplate");
        return;
    }
    SceneObject* copy = instantiate(*asteroidTemplate);
    if (!copy) return;
    Transform& place = copy->transform();
    place.setPosition(random().onUnitSphere() * 100.0f);
    if (auto* body = copy->getComponent<Rigidbody>())
        body->addForce((transform().position() + random().onUnitSphere() * 0.05f - place.position()) * 3.0f);
}
