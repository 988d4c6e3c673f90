#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Format.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"

class Rigidbody;

// Flies its object's rigid body with both tracked hands, like swimming in the air. After a timed
// introduction (three clips) the hands take over: reaching away from the chest point (0.33 below the
// head) pushes along the summed reach, hands held within 0.3 of it in sum brake by 5 % a frame, and
// reaching farther with one hand turns the body toward that side. Trigger volumes tell the zone: inside
// the structure and in its wall the push is a twentieth and the speed cap 1, outside the cap is 4.
// Forces act once per rendered frame.
class FlyVerlan : public Behaviour {
public:
    enum class pos { inside = 0, wall = 1, outside = 2 };

    static constexpr float kChestDrop = 0.33f;    // the chest point below the head
    static constexpr float kReachDead = 0.3f;     // summed reach at or below which the hands brake
    static constexpr float kTurnDead = 0.15f;     // reach difference at or below which the spin decays
    static constexpr float kBrakeLoss = 0.05f;    // share of the speed a braking frame takes off
    static constexpr float kSpinDecay = 1.2f;     // divisor of the spin a frame without a turn
    static constexpr float kMaxSpin = 0.2f;       // radians per second
    static constexpr float kInsideShare = 20.0f;  // the push inside and in the wall is divided by this

    bool ready = false;
    Ref<SkinnedMeshRenderer> me, wrapper;
    Ref<AudioSource> AS;
    Ref<Transform> left, right, head;
    Vec3 SP{0.0f};  // this frame's summed reach of both hands
    Ref<AudioClip> first, gul, second;
    float speedUp = 10.0f;
    pos _pos = pos::inside;
    float coeffTorque = 0.01f;
    float ang = 0.0f;  // this frame's left reach minus right reach

    void Inside() { _pos = pos::inside; }
    void Wall() { _pos = pos::wall; }
    void Outside() { _pos = pos::outside; }
    Sequence MainThread();

    static void describe(TypeBuilder<FlyVerlan>& t) {
        t.field("ready", &FlyVerlan::ready)
            .field("me", &FlyVerlan::me)
            .field("wrapper", &FlyVerlan::wrapper)
            .field("AS", &FlyVerlan::AS)
            .field("left", &FlyVerlan::left)
            .field("right", &FlyVerlan::right)
            .field("head", &FlyVerlan::head)
            .field("SP", &FlyVerlan::SP)
            .field("first", &FlyVerlan::first)
            .field("gul", &FlyVerlan::gul)
            .field("second", &FlyVerlan::second)
            .field("speedUp", &FlyVerlan::speedUp)
            .field("_pos", &FlyVerlan::_pos)
            .field("coeffTorque", &FlyVerlan::coeffTorque)
            .field("ang", &FlyVerlan::ang)
            .method("Inside", &FlyVerlan::Inside)
            .method("Wall", &FlyVerlan::Wall)
            .method("Outside", &FlyVerlan::Outside)
            .check("speedUp", [](const FlyVerlan& f) -> std::string {
                return f.speedUp > 0.0f ? "" : "must be above 0, got " + formatFloat(f.speedUp);
            });
    }

protected:
    void start() override;
    void update() override;

private:
    void play(const Ref<AudioClip>& clip, bool loop);

    Ref<Rigidbody> body_;  // on this object, found at start
};
