#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/LookAtAnimation.h"

// A gaze ray of its own: each frame a ray from the object along its forward axis, against the layers of
// `LM`, moves the marker `HitPoint` to the point looked at (no hit: the marker stays), and the object's
// roll, limited to ±`limit`, becomes the rotation offset (0, 0, a) of the look-at animation `AAA`.
class gazeToPoint : public Behaviour {
public:
    Ref<Transform> HitPoint;
    LayerMask LM;
    Ref<LookAtAnimation> AAA;
    float a = 0.0f;       // the last frame's limited roll, degrees
    float limit = 20.0f;  // largest roll passed on, either way

    static void describe(TypeBuilder<gazeToPoint>& t) {
        t.field("HitPoint", &gazeToPoint::HitPoint)
            .field("LM", &gazeToPoint::LM)
            .field("AAA", &gazeToPoint::AAA)
            .field("a", &gazeToPoint::a)
            .field("limit", &gazeToPoint::limit);
    }

protected:
    void start() override;
    void update() override;
};
