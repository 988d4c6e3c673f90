/*
 * Passes gaze events on as one flag; without a Shield they have no effect.
 */
#include "rig/GazeToPump.h"

#include "practices/MissingReference.h"

void GazeToPump::start() {
    if (!Shield) logMissingReference(*this, "GazeToPump", "Shield");
}

void GazeToPump::gazeEnter() {
    if (Shield) Shield->autoPumpIt = true;
}

void GazeToPump::gazeExit() {
    if (Shield) Shield->autoPumpIt = false;
}
