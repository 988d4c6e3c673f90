#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"

// A panel that lags behind `T`: each frame it covers the fraction `smooth` of the way left from where it
// was at the end of the previous frame (per frame, not scaled by time), and its canvas group's alpha is
// 16 - the time since its first frame, so it shows for 15 s and fades out over the 16th.
class VRFollower : public Behaviour {
public:
    Ref<Transform> T;
    float smooth = 0.0f;
    Vec3 previousPos{0.0f};
    Quat previousRot{0.0f, 0.0f, 0.0f, 0.0f};  // all zero until the first frame writes it
    float time = 0.0f;

    static void describe(TypeBuilder<VRFollower>& t) {
        t.field("T", &VRFollower::T)
            .field("smooth", &VRFollower::smooth)
            .field("previousPos", &VRFollower::previousPos)
            .field("previousRot", &VRFollower::previousRot)
            .field("time", &VRFollower::time);
    }

protected:
    void start() override;
    void update() override;

private:
    Ref<CanvasGroup> group_;
};
