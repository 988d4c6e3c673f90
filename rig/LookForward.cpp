#include "rig/LookForward.h"

#include "engine/core/Transform.h"

void LookForward::update() {
    transform().setEulerAngles(Vec3(0.0f, transform().eulerAngles().y, 0.0f));
}
