#pragma once

#include <optional>
#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/core/Transform.h"
#include "engine/render/PortalSurface.h"
#include "practices/ChakraControl.h"
#include "practices/MaskScaler.h"
#include "practices/orbController.h"

// Runs the portal meditation. While the portal opens, both hands' beams are on and every beam frame on
// the ceiling raises the shared opening value `_volume` by 0.001; the controller mirrors it each frame
// on the portal surface (scale 1.2 × value, rendering distance 200 × value), the ceiling-hole mask
// (1 / (value + 0.08)), the portal sound and the orb. At 1 it logs "PortalOpened" and runs the chakra
// ceremony: beams off, the value and sound fade within 2 s, 120 s later the companion is asked before
// the user, the seven chakras light 10 s each, the companion is sent away, the end sound plays, and
// 60 s later `readyToClose` and the value 1 let the beams close the portal. 10 s after the value has
// fallen below 0.01 the end objects `OM` and `Sight` appear.
class PortalManager : public Behaviour {
public:
    enum class shieldPhase { none = 0, top = 1, side = 2, bottom = 3 };

    // The shared portal state, reset whenever a controller is created.
    static float _volume;       // the opening value; clamped into 0..1 at the start of each frame
    static bool portal_opened;  // the value has reached 1
    static bool readyToClose;   // the ceremony is over: beams on the ceiling lower the value

    Ref<Transform> LeftHand;  // each holds a LaserStart in its hierarchy
    Ref<Transform> RightHand;
    Ref<PortalSurface> PS;
    Ref<MaskScaler> HOLEEEE;
    Ref<AudioSource> AS;                      // the portal sound
    Ref<orbController> current;               // the orb of the opening phase; may be empty
    Ref<SceneObject> Ceiling;                 // the closed ceiling (not the collider the beams hit)
    Ref<SceneObject> Comets;                  // follows the portal once open
    Ref<SceneObject> alien;                   // seven children, one per chakra
    std::vector<Ref<ChakraControl>> Chakras;  // in lighting order
    Ref<AudioClip> endClip;                   // played on this object's audio source
    Ref<SceneObject> Sight;
    Ref<SceneObject> OM;
    Ref<SceneObject> PumpAim;       // may be empty
    bool foldView = false;          // phone-viewer mode
    bool autoPumpIt = false;        // automatic pump in phone-viewer mode
    float volume = 0.0f;            // the working value of this frame
    bool chakrasActivated = false;  // all chakras lit: the value no longer fades

    static constexpr int kChakraCount = 7;
    static constexpr float kShownBelow = 0.01f;  // the plain ceiling shows, the closed portal hides
    static constexpr float kSurfaceScale = 1.2f;
    static constexpr float kSurfaceDistance = 200.0f;
    static constexpr float kMaskOffset = 0.08f;
    static constexpr float kFadeRate = 0.5f;  // per second during the ceremony
    static constexpr float kGazeGain = 0.001f;
    static constexpr float kDrain = 0.005f;

    Sequence chakrasPump();
    Sequence OMDelay();

    static void describe(TypeBuilder<PortalManager>& t) {
        t.field("LeftHand", &PortalManager::LeftHand)
            .field("RightHand", &PortalManager::RightHand)
            .field("PS", &PortalManager::PS)
            .field("HOLEEEE", &PortalManager::HOLEEEE)
            .field("AS", &PortalManager::AS)
            .field("current", &PortalManager::current)
            .field("Ceiling", &PortalManager::Ceiling)
            .field("Comets", &PortalManager::Comets)
            .field("alien", &PortalManager::alien)
            .field("Chakras", &PortalManager::Chakras)
            .field("endClip", &PortalManager::endClip)
            .field("Sight", &PortalManager::Sight)
            .field("OM", &PortalManager::OM)
            .field("PumpAim", &PortalManager::PumpAim)
            .field("foldView", &PortalManager::foldView)
            .field("autoPumpIt", &PortalManager::autoPumpIt)
            .field("volume", &PortalManager::volume)
            .field("chakrasActivated", &PortalManager::chakrasActivated)
            .staticField("_volume", &PortalManager::_volume, 0.0f)
            .staticField("portal_opened", &PortalManager::portal_opened, false)
            .staticField("readyToClose", &PortalManager::readyToClose, false);
    }

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    static void fireHand(const Ref<Transform>& hand, bool on);
    void showPortal(float value);
    bool checkScene();
    ChakraControl* chakra(int i) const;
    Transform* alienChild(int i) const;
    // The object whose scale the ceremony sets at the end: child 3 of child 0 of a chakra's object.
    static Transform* chakraMark(const ChakraControl& chakra);

    std::optional<SequenceHandle> delayOM;  // the started OMDelay
    bool missing_ = false;
};
