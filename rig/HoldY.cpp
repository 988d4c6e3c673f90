#include "rig/HoldY.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Euler.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Rotation.h"

void HoldY::start() {
    transform().setPositionAndRotation(Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void HoldY::update() {
    Transform& own = transform();
    const Quat level = fromEuler(Vec3(0.0f, own.eulerAngles().y, 0.0f));
    own.setRotation(slerp(own.rotation(), level, clamp01(time().deltaTime() * speed)));
}
