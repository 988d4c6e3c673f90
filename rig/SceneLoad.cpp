#include "rig/SceneLoad.h"

#include "engine/core/World.h"

void SceneLoad::start() {
    lookUp();
}

// Before the first frame; a gaze that arrives earlier (the reticle casts before the starts of its frame)
// looks up first.
void SceneLoad::lookUp() {
    if (lookedUp_) return;
    lookedUp_ = true;
    A = getComponentInParent<Animator>();
    if (!A)
        log().error(gameObject().path() +
                    ": SceneLoad finds no Animator on its object or above; the item does "
                    "not show the gaze");
    if (!getComponent<AudioSource>())
        log().error(gameObject().path() +
                    ": SceneLoad finds no AudioSource on its object; the item plays no sound");
}

void SceneLoad::gazeEnter() {
    lookUp();
    if (auto* sound = getComponent<AudioSource>()) sound->play();
    show_ = true;
    if (A) A->setBool("show", true);
}

void SceneLoad::gazeExit() {
    lookUp();
    show_ = false;
    if (A) A->setBool("show", false);
}

void SceneLoad::update() {
    // Below the commitment only unbroken gaze counts; from it on every frame does.
    if (!show_ && t_ < kCommit)
        t_ = 0.0f;
    else
        t_ += time().deltaTime();
    if (t_ > kLoad) world().scenes().loadScene(sceneNumber);
}
