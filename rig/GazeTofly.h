#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "journeys/FlySostra.h"
#include "rig/PointerOm.h"

// A gaze target that starts the forward flight. Each frame the pointer `PO` shows while the target is
// looked at and the target's own animator bool "shine" follows; gaze time adds up over separate looks
// (`t` is never reset), and once it passes 5 s the flight `FS` starts with its take-off sound, the
// pointer hides and this component switches itself off.
class GazeTofly : public Behaviour {
public:
    static constexpr float kDwell = 5.0f;

    Ref<FlySostra> FS;
    bool pumpit = false;  // the gaze is on the target
    float t = 0.0f;       // accumulated gaze, seconds
    Ref<PointerOm> PO;

    static void describe(TypeBuilder<GazeTofly>& t) {
        t.field("FS", &GazeTofly::FS)
            .field("pumpit", &GazeTofly::pumpit)
            .field("t", &GazeTofly::t)
            .field("PO", &GazeTofly::PO);
    }

protected:
    void start() override;
    void update() override;
    void gazeEnter() override { pumpit = true; }
    void gazeExit() override { pumpit = false; }
};
