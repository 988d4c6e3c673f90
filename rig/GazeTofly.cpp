/*
 * Counts gaze time from the flag the gaze callbacks set, then launches the flight.
 */
#include "rig/GazeTofly.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/Animator.h"
#include "practices/MissingReference.h"

void GazeTofly::start() {
    if (!FS) logMissingReference(*this, "GazeTofly", "FS");
    if (!PO) logMissingReference(*this, "GazeTofly", "PO");
}

void GazeTofly::update() {
    // Runs before the early return so that false also reaches the pointer when the gaze leaves.
    if (PO) PO->SetAim(pumpit);
    if (auto* animator = getComponent<Animator>()) animator->setBool("shine", pumpit);
    if (!pumpit) return;
    t += time().deltaTime();
    if (t <= kDwell) return;
    if (FS) {
        FS->fly = true;
        if (auto* sound = FS->getComponent<AudioSource>()) sound->play();
    }
    if (PO) PO->Hide();
    // Without this, t would stay above kDwell and gazed frames would restart the sound.
    setEnabled(false);
}
