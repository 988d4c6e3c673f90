#include "rig/Rotate.h"

#include "engine/core/Transform.h"

void Rotate::update() {
    Transform& own = transform();
    if (x) own.setLocalEulerAngles(own.localEulerAngles() + Vec3(speed, 0.0f, 0.0f));
    if (y) own.setLocalEulerAngles(own.localEulerAngles() + Vec3(0.0f, speed, 0.0f));
    if (z) own.setLocalEulerAngles(own.localEulerAngles() + Vec3(0.0f, 0.0f, speed));
}
