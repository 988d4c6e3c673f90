#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"

// A gaze menu item: sits on the object with the item's collider on the reticle's interaction layer.
// The gaze on it plays its sound and sets the animator bool "show"; 3 s of unbroken gaze commit the
// choice, and once the timer passes 4.5 s (gaze or not) the scene `sceneNumber` of the build list loads.
class SceneLoad : public Behaviour {
public:
    static constexpr float kCommit = 3.0f;
    static constexpr float kLoad = 4.5f;

    int sceneNumber = 0;

    static void describe(TypeBuilder<SceneLoad>& t) { t.field("sceneNumber", &SceneLoad::sceneNumber); }

    // The dwell timer, seconds.
    float timer() const { return t_; }

protected:
    void start() override;
    void update() override;
    void gazeEnter() override;
    void gazeExit() override;

private:
    void lookUp();

    Ref<Animator> A;  // on the item or its nearest ancestor that has one, found before the first frame
    bool show_ = false;
    float t_ = 0.0f;
    bool lookedUp_ = false;
};
