#include "rig/Rotatory.h"

#include "engine/core/Transform.h"

void Rotatory::update() {
    transform().setLocalEulerAngles(transform().localEulerAngles() + Vec3(speed, speed, 0.0f));
}
