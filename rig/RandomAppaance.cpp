#include "rig/RandomAppaance.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

void RandomAppaance::start() {
    transform().setLocalEulerAngles(Vec3(0.0f, random().range(0.0f, 359.0f), 0.0f));
}
