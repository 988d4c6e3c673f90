#pragma once

#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

// The energy orb's look. Its charge `multiplier` (normally 0 to 1, stored as written) colours the
// orb's particles, sets the glow mesh's opacity and the second mesh's colour each frame. `ChillOut`
// fades the charge by 0.01 a frame; `parent`, when set, places the orb once below it and is cleared.
class orbController : public Behaviour {
public:
    Ref<MeshRenderer> MR;   // glow mesh: "_Opacity" = multiplier × 0.25
    Ref<MeshRenderer> MR2;  // second mesh: main colour (0, 0, a, a / 20), a = multiplier / 2 clamped
    float multiplier = 0.0f;
    bool ChillOut = false;
    Ref<Transform> parent;
    Color targetColor{0.0f, 0.0f, 1.0f, 1.0f};  // particle colour at full charge

    static void describe(TypeBuilder<orbController>& t) {
        t.field("MR", &orbController::MR)
            .field("MR2", &orbController::MR2)
            .field("multiplier", &orbController::multiplier)
            .field("ChillOut", &orbController::ChillOut)
            .field("parent", &orbController::parent)
            .field("targetColor", &orbController::targetColor);
    }

protected:
    void start() override;
    void update() override;

private:
    std::vector<ParticleSystem*> systems_;  // this frame's lookup, kept to spare the allocation
    bool missing_ = false;
};
