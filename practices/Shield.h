#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "practices/orbController.h"

// The orb-pumping exercise. Both hands held level and close together above the head spawn the energy
// orb once (placed below the head); pressing them down together charges it by the downward travel,
// at most 0.01 a frame, while they are lower than ever before while level. A pump broken off before
// the first completion releases the orb (fade-out, charge 0). In phone-viewer mode (`foldView`) the
// gaze flag `autoPumpIt` charges the orb by 0.001 a frame and its absence drains it by 0.005.
// No amount here is scaled by frame time.
class Shield : public Behaviour {
public:
    enum class shieldPhase { none = 0, top = 1, side = 2, bottom = 3 };

    Ref<Transform> Camera;  // the head: hand heights are measured from its height
    float volume = 0.0f;    // the charge, 0..1 after each frame
    int number = 0;         // completed pumps
    Ref<SceneObject> OrbTemplate;
    Ref<orbController> current;  // the orb held
    Ref<Transform> left;
    Ref<Transform> right;
    bool coherent = false;        // the hands are level this frame
    float altimeterShift = 0.0f;  // height difference of the hands
    float avarageHeight = 0.0f;   // mean hand height relative to the camera
    float distance = 0.0f;        // distance between the hands
    shieldPhase phase = shieldPhase::none;
    Ref<AudioSource> AS;          // the orb's sound, found when the orb is spawned
    float previousHeight = 0.0f;  // lowest level mean height: the reference for gains
    bool autoPumpIt = false;      // the gaze rests on the pump's gaze target
    bool foldView = false;        // phone-viewer mode
    Ref<SceneObject> PumpAim;     // hidden once a gain pushes the charge past 1

    static constexpr float kLevelTolerance = 0.35f;
    static constexpr float kStartHeight = 0.15f;
    static constexpr float kStartSpacing = 0.2f;
    static constexpr float kCameraHeight = 0.0f;
    static constexpr float kBottomHeight = -0.45f;
    static constexpr float kGainCap = 0.01f;
    static constexpr float kDrain = 0.005f;
    static constexpr float kGazeGain = 0.001f;
    static constexpr float kReleaseHeight = 100.0f;

    static void describe(TypeBuilder<Shield>& t) {
        t.field("Camera", &Shield::Camera)
            .field("volume", &Shield::volume)
            .field("number", &Shield::number)
            .field("OrbTemplate", &Shield::OrbTemplate)
            .field("current", &Shield::current)
            .field("left", &Shield::left)
            .field("right", &Shield::right)
            .field("coherent", &Shield::coherent)
            .field("altimeterShift", &Shield::altimeterShift)
            .field("avarageHeight", &Shield::avarageHeight)
            .field("distance", &Shield::distance)
            .field("phase", &Shield::phase)
            .field("AS", &Shield::AS)
            .field("previousHeight", &Shield::previousHeight)
            .field("autoPumpIt", &Shield::autoPumpIt)
            .field("foldView", &Shield::foldView)
            .field("PumpAim", &Shield::PumpAim);
    }

protected:
    void start() override;
    void update() override;

private:
    void spawnOrb();
    void gain(float amount);

    bool missing_ = false;
};
