/*
 * Drives a ceiling portal from one shared value: it opens at 1, a timed ceremony runs, and the
 * same value then closes it. Beams change the static `_volume`; update() clamps it, copies it to
 * `volume` and passes it on to surface, mask, sound and orb. `portal_opened` marks the step into
 * chakrasPump(), which sets `readyToClose` at its end; update() then follows the value down and
 * starts OMDelay(). start() decides whether update() does any work.
 */
#include "practices/PortalManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Logger.h"
#include "engine/core/World.h"
#include "practices/LaserStart.h"
#include "practices/MissingReference.h"
#include "practices/PhasedRoomMovement.h"

float PortalManager::_volume = 0.0f;
bool PortalManager::portal_opened = false;
bool PortalManager::readyToClose = false;

// The statics outlive a single controller. Were `portal_opened` still true from an earlier one,
// update() would skip the opening and never run chakrasPump().
void PortalManager::awake() {
    _volume = 0.0f;
    volume = 0.0f;
    portal_opened = false;
    readyToClose = false;
}

// Runs through the checks without stopping at the first failure, so one start logs all the gaps
// together.
bool PortalManager::checkScene() {
    bool ok = true;
    auto require = [&](bool set, const char* field) {
        if (set) return;
        logMissingReference(*this, "PortalManager", field);
        ok = false;
    };
    auto refuse = [&](const std::string& what) {
        log().error(gameObject().path() + ": PortalManager." + what + "; the component does nothing");
        ok = false;
    };
    require(static_cast<bool>(LeftHand), "LeftHand");
    require(static_cast<bool>(RightHand), "RightHand");
    require(static_cast<bool>(PS), "PS");
    require(static_cast<bool>(HOLEEEE), "HOLEEEE");
    require(static_cast<bool>(AS), "AS");
    require(static_cast<bool>(Ceiling), "Ceiling");
    require(static_cast<bool>(Comets), "Comets");
    require(static_cast<bool>(alien), "alien");
    require(static_cast<bool>(endClip), "endClip");
    require(static_cast<bool>(Sight), "Sight");
    require(static_cast<bool>(OM), "OM");
    for (const Ref<Transform>* hand : {&LeftHand, &RightHand})
        if (*hand && !(*hand)->gameObject().getComponentInChildren<LaserStart>())
            refuse(std::string(hand == &LeftHand ? "LeftHand" : "RightHand") + " '" +
                   (*hand)->gameObject().name() + "' holds no active LaserStart");
    if (alien && alien->transform().childCount() < kChakraCount)
        refuse("alien '" + alien->name() + "' has " + std::to_string(alien->transform().childCount()) +
               " children, not seven");
    if (static_cast<int>(Chakras.size()) < kChakraCount)
        refuse("Chakras has " + std::to_string(Chakras.size()) + " entries, not seven");
    for (size_t i = 0; i < Chakras.size() && i < kChakraCount; ++i) {
        if (!Chakras[i])
            refuse("Chakras[" + std::to_string(i) + "] is not set");
        else if (!chakraMark(*Chakras[i]))
            refuse("Chakras[" + std::to_string(i) + "] '" + Chakras[i]->gameObject().name() +
                   "' has no first child with four children");
    }
    if (!getComponent<AudioSource>()) refuse("its object has no AudioSource for the end sound");
    return ok;
}

void PortalManager::start() {
    missing_ = !checkScene();
}

// The first child needs four children of its own, as child(3) is the fourth; checkScene() refuses
// a chakra that gives null.
Transform* PortalManager::chakraMark(const ChakraControl& chakra) {
    const Transform& t = chakra.transform();
    if (t.childCount() < 1) return nullptr;
    const Transform* first = t.child(0);
    return first->childCount() > 3 ? first->child(3) : nullptr;
}

// Gives null for an index past the end, so callers test the result; `i` must not be negative.
ChakraControl* PortalManager::chakra(int i) const {
    return i < static_cast<int>(Chakras.size()) ? Chakras[static_cast<size_t>(i)].get() : nullptr;
}

Transform* PortalManager::alienChild(int i) const {
    return alien && i < alien->transform().childCount() ? alien->transform().child(i) : nullptr;
}

void PortalManager::fireHand(const Ref<Transform>& hand, bool on) {
    if (!hand) return;
    if (auto* beams = hand->gameObject().getComponentInChildren<LaserStart>()) beams->Fire(on);
}

// At value 0 the surface scale is 0 and the mask 1 / 0.08 = 12.5; at 1 they are 1.2 and about
// 0.93. The offset keeps the divisor above zero.
void PortalManager::showPortal(float value) {
    if (PS) {
        PS->transform().setLocalScale(Vec3(kSurfaceScale * value));
        PS->maxRenderingDistance = kSurfaceDistance * value;
    }
    if (HOLEEEE) HOLEEEE->currentScale = 1.0f / (value + kMaskOffset);
}

void PortalManager::update() {
    if (missing_) return;

    // 1. Beams may have pushed the value past either end since the last frame.
    _volume = std::clamp(_volume, 0.0f, 1.0f);
    volume = _volume;

    // 2. Opening.
    if (!portal_opened) {
        if (Ceiling) Ceiling->setActive(volume < kShownBelow);
        fireHand(LeftHand, true);
        fireHand(RightHand, true);
        showPortal(volume);
        // The flag set here keeps this block from running again, so the ceremony starts once.
        if (volume >= 1.0f) {
            log().info("PortalOpened");
            portal_opened = true;
            run(chakrasPump());
        }
        if (foldView) {
            if (autoPumpIt) {
                if (current) current->transform().setLocalPosition(Vec3(0.0f));
                volume += kGazeGain;
            } else {
                volume -= kDrain;
            }
        }
        // Must come before the clamp, which would cut off the excess it looks for.
        if (volume > 1.0f && PumpAim) PumpAim->setActive(false);
        volume = std::clamp(volume, 0.0f, 1.0f);
        if (AS) AS->volume = volume;
        if (current) {
            current->multiplier = volume;
            if (auto* sound = current->getComponentInChildren<AudioSource>()) sound->volume = volume;
        }
    }

    // 3. Open: the ceremony, then closing (also on the opening frame, once the flag is set above).
    if (portal_opened) {
        if (Comets && PS) Comets->transform().setPosition(PS->transform().position());
        // Until this flag is set the open portal is not redrawn, so it keeps its full size while
        // the value fades below.
        if (readyToClose) {
            const bool on = _volume > kShownBelow;
            fireHand(LeftHand, on);
            fireHand(RightHand, on);
            showPortal(_volume);
            if (AS) AS->volume = _volume;
            // This block repeats in each frame below 0.01, but the handle kept in `delayOM` lets
            // OMDelay() start only once.
            if (_volume < kShownBelow) {
                if (PS) PS->gameObject().setActive(false);
                if (Ceiling) Ceiling->setActive(true);
                if (alien) alien->setActive(false);
                if (!delayOM) delayOM = run(OMDelay());
            }
        } else {
            fireHand(RightHand, false);
            fireHand(LeftHand, false);
            if (Sight) Sight->setActive(false);
        }
        // The fade must stop before closing begins, or it would shut the portal within 2 s without
        // any beam.
        if (!chakrasActivated) {
            _volume -= kFadeRate * time().deltaTime();
            if (AS) AS->volume = _volume;
        }
    }
}

// The waits add up to about 270 s: 120 + 10 + 7 × 10 + 10 + 60. update() keeps running between
// them.
Sequence PortalManager::chakrasPump() {
    if (alien) alien->setActive(true);
    co_await seconds(120.0);
    float t = 0.0f;
    PhasedRoomMovement::ChakraPiss();
    co_await seconds(10.0);
    for (int i = 0; i < kChakraCount; ++i) {
        if (Transform* sign = alienChild(i)) sign->gameObject().setActive(true);
        // Lit with frame time from this frame on; the next chakra starts in the frame after it is full.
        while (t < 10.0f) {
            // The last step may pass 10, so alpha ends at 1 or slightly above: 9.99 s plus a 0.02
            // s frame gives 1.001.
            t += time().deltaTime();
            if (ChakraControl* c = chakra(i)) c->alpha = t / 10.0f;
            co_await nextFrame();
        }
        t = 0.0f;
    }
    co_await seconds(10.0);
    PhasedRoomMovement::Goodbye();
    for (int i = 0; i < kChakraCount; ++i) {
        if (Transform* sign = alienChild(i)) sign->gameObject().setActive(false);
        if (ChakraControl* c = chakra(i))
            if (Transform* mark = chakraMark(*c)) mark->setLocalScale(Vec3(10.0f));
    }
    chakrasActivated = true;
    if (auto* sound = getComponent<AudioSource>()) {
        sound->volume = 1.0f;
        sound->clip = endClip;
        sound->play();
    }
    co_await seconds(60.0);
    if (Comets) Comets->setActive(false);
    // No wait lies between these two lines, so update() sees both changes together. With the flag
    // alone, the faded value would be below 0.01 and the portal would close at once.
    readyToClose = true;
    _volume = 1.0f;
}

// `Sight` stays on afterwards, since update() turns it off only before `readyToClose`.
Sequence PortalManager::OMDelay() {
    co_await seconds(10.0);
    if (OM) OM->setActive(true);
    if (Sight) Sight->setActive(true);
}
