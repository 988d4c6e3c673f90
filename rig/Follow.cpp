#include "rig/Follow.h"

#include <algorithm>
#include <limits>

#include "engine/core/Logger.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Rotation.h"
#include "engine/math/SmoothDamp.h"

void Follow::start() {
    if (!target) log().error("Target not assigned.");
}

void Follow::lateUpdate() {
    if (!target) return;
    const Vec3 t = target->position();
    const Vec3 goal(t.x, std::clamp(t.y, 1.5f, 1000.0f), t.z);
    const float dt = time().deltaTime();
    Transform& own = transform();
    own.setPosition(smoothDamp(own.position(), goal, currentVelocity, positionSmoothTime,
                               std::numeric_limits<float>::infinity(), dt));
    own.setRotation(slerp(own.rotation(), target->rotation(), clamp01(dt / rotationSmoothTime)));
}
