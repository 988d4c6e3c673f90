#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// Follows `target` late in each frame: the position smoothly (critically damped, never past the goal,
// the goal's height kept from 1.5 to 1000), the rotation by a catch-up of frame time / rotationSmoothTime.
class Follow : public Behaviour {
public:
    Ref<Transform> target;
    float positionSmoothTime = 0.3f;
    float rotationSmoothTime = 0.3f;

    static void describe(TypeBuilder<Follow>& t) {
        t.field("target", &Follow::target)
            .field("positionSmoothTime", &Follow::positionSmoothTime)
            .field("rotationSmoothTime", &Follow::rotationSmoothTime);
    }

protected:
    void start() override;
    void lateUpdate() override;

private:
    Vec3 currentVelocity{0.0f};
};
