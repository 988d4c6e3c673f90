#pragma once

#include <cstdint>

#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class Logger;
class Rigidbody;

// The flying companion of the portal meditation. It waits high above the room, flies down into it 60 s
// after its start, drifts through the room under physics forces towards random points, comes to hover
// before the user on ChakraPiss, and after Goodbye hovers (or patrols) 10 s more, patrols 30 s and leaves
// the room upwards. Its object carries a Rigidbody and an AudioSource, looked up each time they are used.
// The stage changes write Russian lines to the engine log.
class PhasedRoomMovement : public Behaviour {
public:
    enum class FlyPhase : std::int32_t {
        Initial = 0,
        StartFly = 1,
        PatrolSmooth = 2,
        FaceTo = 3,
        PatrolSmoothEnd = 4,
        EndFly = 5,
    };
    // Maps the elapsed fraction of an eased move (0 towards 1) to the fraction of the way covered.
    using EasingFunction = float (*)(float t);

    // The room box, for the whole run: the first companion created with a room-bounds object computes it;
    // every companion of the run, in every later scene too, flies in it. All values start at zero (false)
    // with each run.
    class RoomData {
    public:
        // Computes the box from the room-bounds object: its world position is the room's centre, its local
        // x and y scales the room's width (world x) and depth (world z). Logs the scale and the box, or an
        // error when there is no object.
        static void SetRoomBounds(const Ref<Transform>& roomBoundsTransform, Logger& log);

        static Vec3 MinBounds() { return minBounds_; }
        static Vec3 MaxBounds() { return maxBounds_; }
        static Vec3 Center() { return center_; }
        static bool IsInitialized() { return isInitialized_; }

    private:
        friend class PhasedRoomMovement;
        static inline Vec3 minBounds_{0.0f};
        static inline Vec3 maxBounds_{0.0f};
        static inline Vec3 center_{0.0f};
        static inline bool isInitialized_ = false;
    };

    // Настройки Комнаты
    Ref<AudioClip> Arrive;     // played when the fly-in begins
    Ref<AudioClip> Patrol;     // played 10 s into the hover before the user
    Ref<AudioClip> Departure;  // played when the flight out of the room begins
    Ref<Transform> roomBounds;
    float outerHeight = 100.0f;  // world height of the waiting point and of the end of the flight out
    // Настройки Движения
    float patrolSmoothSpeed = 0.5f;  // per second: the hover's share of the remaining way each frame
    float randomTargetChangeInterval = 5.0f;
    // Настройки FaceTo
    float forwardDistance = 3.0f;  // the hover point's horizontal distance ahead of the head
    float upOffset = 0.5f;         // its height above the head
    FlyPhase currentPhase = FlyPhase::Initial;
    Vec3 currentTarget{0.0f};
    Ref<Transform> targetGizmo;  // the marker moved to the hover point

    // The registered companion: the one created last (a destroyed one counts as none).
    static inline Ref<PhasedRoomMovement> PRM;

    // Asks the registered companion, while it patrols, to come before the user at its next frame.
    static void ChakraPiss();
    // Asks the registered companion, while it patrols or hovers, to leave the room.
    static void Goodbye();

    static void describe(TypeBuilder<PhasedRoomMovement>& t) {
        t.field("Arrive", &PhasedRoomMovement::Arrive)
            .field("Patrol", &PhasedRoomMovement::Patrol)
            .field("Departure", &PhasedRoomMovement::Departure)
            .field("roomBounds", &PhasedRoomMovement::roomBounds)
            .field("outerHeight", &PhasedRoomMovement::outerHeight)
            .field("patrolSmoothSpeed", &PhasedRoomMovement::patrolSmoothSpeed)
            .field("randomTargetChangeInterval", &PhasedRoomMovement::randomTargetChangeInterval)
            .field("forwardDistance", &PhasedRoomMovement::forwardDistance)
            .field("upOffset", &PhasedRoomMovement::upOffset)
            .field("currentPhase", &PhasedRoomMovement::currentPhase)
            .field("currentTarget", &PhasedRoomMovement::currentTarget)
            .field("targetGizmo", &PhasedRoomMovement::targetGizmo)
            .staticMethod("ChakraPiss", &PhasedRoomMovement::ChakraPiss)
            .staticMethod("Goodbye", &PhasedRoomMovement::Goodbye)
            .staticField("PRM", &PhasedRoomMovement::PRM, nullptr)
            .staticField("RoomData::MinBounds", &RoomData::minBounds_, Vec3(0.0f))
            .staticField("RoomData::MaxBounds", &RoomData::maxBounds_, Vec3(0.0f))
            .staticField("RoomData::Center", &RoomData::center_, Vec3(0.0f))
            .staticField("RoomData::IsInitialized", &RoomData::isInitialized_, false);
    }

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    Vec3 GetRandomPointInBounds();
    Vec3 CalculateFaceToTarget();
    Sequence InterpolateMovement(Vec3 start, Vec3 end, float duration, EasingFunction easing);
    Sequence FullMovementRoutine();
    Sequence PatrolSmoothRoutine();
    Sequence FaceToRoutine();
    Sequence EndFlyRoutine();
    static float EaseOut(float t);
    static float EaseIn(float t);

    // Runs an eased move inside the calling sequence; the move is stopped with that sequence.
    SequenceHandle ease(Vec3 end, float duration, EasingFunction easing);
    void stopMovement();
    void setKinematic(bool on);
    void play(const Ref<AudioClip>& clip);

    float randomTargetChangeTimer_ = 0.0f;
    SequenceHandle movement_;  // the sequence a request stops
    SequenceHandle easing_;    // the eased move running inside it, if any
    bool faceToRequested_ = false;
    bool goodbyeRequested_ = false;
};
