#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Text.h"

class Physics;

// The palming gesture: both palms' forward rays meet something on `LM` (`watch`) while the hands are
// close to the eyes and to each other (`closer`). While it is held the sound plays, the hands get their
// meshes and fade in from 0.05 by 0.19 a second; any break stops the sound, restarts the count and drops
// the hands to 0.05 (without their meshes when `hideMR`). Held for more than 6 s without a break, it
// loads build index 0. Runs late in the frame, after the tracked hands have moved.
class Palming : public Behaviour {
public:
    bool left = false;  // the left hand's ray hit this frame
    Ref<Transform> L;
    Ref<Transform> R;
    Ref<SkinnedMeshRenderer> Lr;
    Ref<SkinnedMeshRenderer> Rr;
    LayerMask LM;
    Ref<AudioSource> AS;  // replaced at start by the audio source of this object
    bool hideMR = false;
    Ref<Mesh> handMeshR;
    Ref<Mesh> handMeshL;
    bool watch = false;   // both hands' rays hit
    bool closer = false;  // both hands near the eyes and near each other
    float timeWatch = 0.0f;
    bool prevWatch = false;
    float dist0 = 0.0f;  // between the hands
    float dist1 = 0.0f;  // camera to left hand
    float dist2 = 0.0f;  // camera to right hand
    Ref<Text> T;         // optional readout

    static constexpr float kNearEyes = 0.55f;
    static constexpr float kNearEachOther = 0.125f;
    static constexpr float kHold = 6.0f;
    static constexpr float kRestOpacity = 0.05f;

    static void describe(TypeBuilder<Palming>& t) {
        t.field("left", &Palming::left)
            .field("L", &Palming::L)
            .field("R", &Palming::R)
            .field("Lr", &Palming::Lr)
            .field("Rr", &Palming::Rr)
            .field("LM", &Palming::LM)
            .field("AS", &Palming::AS)
            .field("hideMR", &Palming::hideMR)
            .field("handMeshR", &Palming::handMeshR)
            .field("handMeshL", &Palming::handMeshL)
            .field("watch", &Palming::watch)
            .field("closer", &Palming::closer)
            .field("timeWatch", &Palming::timeWatch)
            .field("prevWatch", &Palming::prevWatch)
            .field("dist0", &Palming::dist0)
            .field("dist1", &Palming::dist1)
            .field("dist2", &Palming::dist2)
            .field("T", &Palming::T);
    }

protected:
    void start() override;
    void lateUpdate() override;

private:
    bool hits(const Transform& hand) const;
    void setOpacity(float opacity);

    Physics* physics_ = nullptr;
    bool missing_ = false;
    std::string text_;
};
