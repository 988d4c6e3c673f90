#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// One foot of the IK avatar, on the foot's IK target (the object it moves). The foot keeps a point on the
// ground below the body, footSpacing to the side; when the ground below has drifted more than stepDistance
// from the foot's target and the other foot stands, it takes an arched step (1 / speed seconds, stepHeight
// high in the middle) to a point a little past the new ground point: stepLength along the body's facing,
// sideStepLength for a side step. A step's last frame sets the foot down on its target.
class IKFootSolver : public Behaviour {
public:
    bool isMovingForward = false;  // kind of the last step: along the facing (forward or back), or sideways

    // In the middle of a step.
    bool IsMoving() const { return lerp < 1.0f; }

    Vec3 footRotOffset{0.0f};  // the foot's local rotation, euler degrees, set every frame
    float footYPosOffset = 0.1f;
    float rayStartYOffset = 0.0f;
    float rayLength = 1.5f;

    static void describe(TypeBuilder<IKFootSolver>& t) {
        t.field("isMovingForward", &IKFootSolver::isMovingForward)
            .field("terrainLayer", &IKFootSolver::terrainLayer)
            .field("body", &IKFootSolver::body)
            .field("otherFoot", &IKFootSolver::otherFoot)
            .field("speed", &IKFootSolver::speed)
            .field("stepDistance", &IKFootSolver::stepDistance)
            .field("stepLength", &IKFootSolver::stepLength)
            .field("sideStepLength", &IKFootSolver::sideStepLength)
            .field("stepHeight", &IKFootSolver::stepHeight)
            .field("footOffset", &IKFootSolver::footOffset)
            .field("footRotOffset", &IKFootSolver::footRotOffset)
            .field("footYPosOffset", &IKFootSolver::footYPosOffset)
            .field("rayStartYOffset", &IKFootSolver::rayStartYOffset)
            .field("rayLength", &IKFootSolver::rayLength);
    }

protected:
    void start() override;
    void update() override;

private:
    LayerMask terrainLayer;
    Ref<Transform> body;
    Ref<IKFootSolver> otherFoot;
    float speed = 4.0f;           // step progress per second
    float stepDistance = 0.2f;    // drift that starts a step, m
    float stepLength = 0.2f;      // overshoot of a step along the facing, m
    float sideStepLength = 0.1f;  // overshoot of a side step, m
    float stepHeight = 0.3f;      // peak lift, m
    Vec3 footOffset{0.0f};        // added to every new target

    float footSpacing = 0.0f;
    Vec3 oldPosition{0.0f};
    Vec3 currentPosition{0.0f};
    Vec3 newPosition{0.0f};
    float lerp = 1.0f;
};
