#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

// Throws asteroids at its object: from the first frame more than 25 s after its start, every 13 to 17 s
// (drawn each time) a copy of `asteroidTemplate` appears at a random point 100 from the world origin and
// its rigid body gets one push toward this object, 3 × the distance, scattered by at most 0.05. The copies
// are never removed.
class Asteroids : public Behaviour {
public:
    Ref<SceneObject> asteroidTemplate;

    // Draws the next wait (13 to 17 s) and starts the sequence that spawns after it.
    void Fire();
    // Waits `ping` seconds, spawns one asteroid, then starts the next wait.
    Sequence Fire(float ping);

    static void describe(TypeBuilder<Asteroids>& t) {
        t.field("asteroidTemplate", &Asteroids::asteroidTemplate)
            .field("t", &Asteroids::t)
            .field("init", &Asteroids::init)
            .method("Fire", static_cast<void (Asteroids::*)()>(&Asteroids::Fire));
    }

protected:
    void update() override;

private:
    void spawn();

    float t = 0.0f;
    bool init = false;
};
