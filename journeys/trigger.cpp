#include "journeys/trigger.h"

#include "engine/physics/Collider.h"

void trigger::triggerEnter(Collider& other) {
    if (!FV || !other.gameObject().compareTag(kPlayerTag)) return;
    if (pos == FlyVerlan::pos::inside)
        FV->Inside();
    else
        FV->Wall();
}

void trigger::triggerExit(Collider& other) {
    if (!FV || !other.gameObject().compareTag(kPlayerTag)) return;
    if (pos == FlyVerlan::pos::inside)
        FV->Wall();
    else
        FV->Outside();
}
