#include "practices/Shield.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Logger.h"
#include "engine/core/World.h"
#include "practices/MissingReference.h"

void Shield::start() {
    const struct {
        bool set;
        const char* field;
    } required[] = {{static_cast<bool>(Camera), "Camera"},
                    {static_cast<bool>(left), "left"},
                    {static_cast<bool>(right), "right"},
                    {static_cast<bool>(OrbTemplate), "OrbTemplate"}};
    for (const auto& r : required)
        if (!r.set) {
            logMissingReference(*this, "Shield", r.field);
            missing_ = true;
        }
    // Without the orb's look at the template's root, every spawn would leave no orb held, and the
    // next frame would spawn again: refuse the template once instead.
    if (OrbTemplate && !OrbTemplate->findComponent<orbController>()) {
        log().error(gameObject().path() + ": Shield.OrbTemplate '" + OrbTemplate->name() +
                    "' has no orbController at its root; the component does nothing");
        missing_ = true;
    }
}

void Shield::spawnOrb() {
    SceneObject* orb = instantiate(*OrbTemplate);
    if (!orb) return;
    current = orb->findComponent<orbController>();
    const float s = static_cast<float>(number) * 0.1f + 0.8f;
    orb->transform().setLocalScale(Vec3(s));
    if (current) current->parent = Camera;
    AS = orb->getComponentInChildren<AudioSource>();
}

void Shield::gain(float amount) {
    volume += std::min(amount, kGainCap);
}

void Shield::update() {
    if (missing_) return;
    if (!Camera || !left || !right) return;  // destroyed since

    // 1. Measures, in world space.
    const Vec3 l = left->position();
    const Vec3 r = right->position();
    altimeterShift = std::abs(l.y - r.y);
    avarageHeight = (l.y + r.y) * 0.5f - Camera->position().y;
    coherent = altimeterShift < kLevelTolerance;
    distance = glm::distance(l, r);

    // 2. Hands not level break any gesture.
    if (!coherent) phase = shieldPhase::none;

    // 3. The gesture, unless the gaze pumps.
    const float h = avarageHeight;
    if (!autoPumpIt) {
        switch (phase) {
            case shieldPhase::none:
                if (current && number == 0) {
                    current->ChillOut = true;
                    volume = 0.0f;
                    previousHeight = kReleaseHeight;
                }
                if (coherent && h > kStartHeight && distance < kStartSpacing) {
                    if (!current && number == 0 && OrbTemplate) {
                        spawnOrb();
                        previousHeight = h;
                    }
                    phase = shieldPhase::top;
                }
                break;
            case shieldPhase::top:
                if (!current && number == 0 && OrbTemplate) {
                    log().info("Instance 2");
                    spawnOrb();
                }
                if (kCameraHeight < h && h < previousHeight) gain(previousHeight - h);
                if (h < kCameraHeight) phase = shieldPhase::side;
                break;
            case shieldPhase::side:
                if (kBottomHeight < h && h < previousHeight) gain(previousHeight - h);
                if (h < kBottomHeight) phase = shieldPhase::bottom;
                break;
            case shieldPhase::bottom:
                phase = shieldPhase::none;
                if (number < std::numeric_limits<int>::max()) number += 1;  // saturates, never wraps to 0
                break;
        }
    }

    // 4. The reference follows the hands down while they are level.
    if (coherent) previousHeight = std::min(h, previousHeight);

    // 5. Phone-viewer mode: the gaze charges, its absence drains.
    if (foldView) {
        if (autoPumpIt) {
            if (current) current->transform().setLocalPosition(Vec3(0.0f));
            volume += kGazeGain;
        } else {
            volume -= kDrain;
        }
    }

    // 6-7. A charge pushed past full hides the aim; the charge stays within 0..1.
    if (volume > 1.0f && PumpAim) PumpAim->setActive(false);
    volume = std::clamp(volume, 0.0f, 1.0f);

    // 8. The orb's look and sound follow the charge.
    if (current) {
        current->multiplier = volume;
        if (auto* sound = current->getComponentInChildren<AudioSource>()) sound->volume = volume;
    }
}
