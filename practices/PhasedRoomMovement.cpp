/*
 * Flies a companion through its phases with coroutines, while update does the frame-by-frame
 * motion of the patrol and the hover. start launches the wait and the fly-in, which hands over to
 * the patrol; the static requests only raise flags, and update turns a flag into a new sequence
 * after stopping the old one. All positions derive from the static room box, which must be filled
 * in awake, because start disables the component without it.
 */
#include "practices/PhasedRoomMovement.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Format.h"
#include "engine/core/Logger.h"
#include "engine/core/Random.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

namespace {
constexpr float kPi = 3.1415927f;
}  // namespace

void PhasedRoomMovement::RoomData::SetRoomBounds(const Ref<Transform>& roomBoundsTransform, Logger& log) {
    if (!roomBoundsTransform) {
        log.error("Room Bounds Transform не может быть NULL!");
        isInitialized_ = false;
        return;
    }
    const Vec3 c = roomBoundsTransform->position();
    center_ = c;
    const Vec3 s = roomBoundsTransform->localScale();
    log.info("Scale " + formatVector(s));
    // The depth comes from the y scale: the object is a flat rectangle laid horizontally.
    const float hx = std::fabs(s.x) * 0.5f;
    const float hz = std::fabs(s.y) * 0.5f;
    // The insets keep the box off the walls: a room 6 wide centred at x = 0 gives -2.5 to 2.5. The
    // x scale must exceed 1 and the y scale 1.2, or the minimum passes the maximum.
    minBounds_ = Vec3(c.x - hx + 0.5f, c.y - 2.0f, c.z - hz + 0.6f);
    maxBounds_ = Vec3(c.x + hx - 0.5f, c.y - 0.5f, c.z + hz - 0.6f);
    isInitialized_ = true;
    log.info("Границы комнаты установлены: Min=" + formatVector(minBounds_) +
             ", Max=" + formatVector(maxBounds_));
}

// Outside the patrol the request is dropped, not kept for later.
void PhasedRoomMovement::ChakraPiss() {
    PhasedRoomMovement* c = PRM.get();
    if (c && c->currentPhase == FlyPhase::PatrolSmooth) c->faceToRequested_ = true;
}

void PhasedRoomMovement::Goodbye() {
    PhasedRoomMovement* c = PRM.get();
    if (c && (c->currentPhase == FlyPhase::PatrolSmooth || c->currentPhase == FlyPhase::FaceTo))
        c->goodbyeRequested_ = true;
}

void PhasedRoomMovement::awake() {
    PRM = this;
    if (!RoomData::IsInitialized() && roomBounds) RoomData::SetRoomBounds(roomBounds, log());
}

void PhasedRoomMovement::start() {
    if (!RoomData::IsInitialized()) {
        // No room box in this run: the companion stays where the scene put it.
        setEnabled(false);
        return;
    }
    currentTarget = GetRandomPointInBounds();
    randomTargetChangeTimer_ = randomTargetChangeInterval;
    const Vec3 c = RoomData::Center();
    // The waiting point shares x and z with the room's centre, so the fly-in is a vertical
    // descent.
    transform().setPosition(Vec3(c.x, outerHeight, c.z));
    movement_ = run(FullMovementRoutine());
}

void PhasedRoomMovement::update() {
    // 1-2. Requests made since the last frame, if the phase still takes them.
    if (faceToRequested_ && currentPhase == FlyPhase::PatrolSmooth) {
        stopMovement();
        movement_ = run(FaceToRoutine());
        faceToRequested_ = false;
    }
    // Tested after the hover request, so when both are raised in one frame the departure wins and
    // stops the hover just started.
    if (goodbyeRequested_ && (currentPhase == FlyPhase::PatrolSmooth || currentPhase == FlyPhase::FaceTo)) {
        stopMovement();
        movement_ = run(EndFlyRoutine());
        goodbyeRequested_ = false;
    }
    const float dt = time().deltaTime();
    // 3. Hover before the user: the position is written directly, whatever the kinematic flag.
    if (currentPhase == FlyPhase::FaceTo) {
        currentTarget = CalculateFaceToTarget();
        // At 0.5 per second a 0.02 s frame covers 1% of the remaining way, so the approach slows
        // as it nears. The clamp stops a long frame from overshooting.
        const float k = clamp01(patrolSmoothSpeed * dt);
        const Vec3 p = transform().position();
        transform().setPosition(p + (currentTarget - p) * k);
    }
    // 4. Patrol: a spring towards the target and a push away from the room's centre, once a frame.
    if (currentPhase == FlyPhase::PatrolSmooth || currentPhase == FlyPhase::PatrolSmoothEnd) {
        const Vec3 p = transform().position();
        Rigidbody* body = getComponent<Rigidbody>();
        if (body) body->addForce(currentTarget - p);
        const Vec3 d = p - RoomData::Center();
        const float r = glm::length(d);
        // At the centre itself there is no direction to push in, and the zero vector avoids
        // dividing by zero.
        const Vec3 u = r > 0.00001f ? d / r : Vec3(0.0f);
        // The push fades with distance: 0.025 at 1 from the centre, 0.01 at 4.
        if (body) body->addForce(u * 0.05f * (1.0f / (r + 1.0f)));
        randomTargetChangeTimer_ -= dt;
        if (randomTargetChangeTimer_ <= 0.0f) {
            currentTarget = GetRandomPointInBounds();
            randomTargetChangeTimer_ = randomTargetChangeInterval;
        }
    }
}

Vec3 PhasedRoomMovement::GetRandomPointInBounds() {
    const Vec3 lo = RoomData::MinBounds(), hi = RoomData::MaxBounds();
    Random& r = random();
    // Separate statements make x, y and z take the random numbers in a fixed order, which C++ does
    // not promise for function arguments.
    const float x = r.range(lo.x, hi.x);
    const float y = r.range(lo.y, hi.y);
    const float z = r.range(lo.z, hi.z);
    return Vec3(x, y, z);
}

Vec3 PhasedRoomMovement::CalculateFaceToTarget() {
    Camera* head = Camera::main(world());
    // Without a main camera the target is the companion's own position, so it stays where it is.
    if (!head) return transform().position();
    const Vec3 f = head->transform().forward();
    // Dropping y keeps the distance horizontal however the head tilts. Looking straight up or down
    // leaves no direction, and the target is then right above the head.
    Vec3 h(f.x, 0.0f, f.z);
    const float length = glm::length(h);
    h = length > 0.00001f ? h / length : Vec3(0.0f);
    const Vec3 p = head->transform().position();
    Vec3 t(p.x + h.x * forwardDistance, p.y + upOffset, p.z + h.z * forwardDistance);
    const Vec3 lo = RoomData::MinBounds(), hi = RoomData::MaxBounds();
    // The room box overrides the wanted distance: a head at x = 1 facing +x asks for 4, but a
    // maximum of 2.5 holds the target there.
    for (int i = 0; i < 3; ++i) {
        if (t[i] < lo[i])
            t[i] = lo[i];
        else if (t[i] > hi[i])
            t[i] = hi[i];
    }
    if (targetGizmo) targetGizmo->setPosition(t);
    return t;
}

Sequence PhasedRoomMovement::InterpolateMovement(Vec3 start, Vec3 end, float duration,
                                                 EasingFunction easing) {
    float elapsed = 0.0f;
    // A duration of 0 skips the loop, and with it the division, and goes straight to the end
    // point.
    while (elapsed < duration) {
        const float k = clamp01(easing(elapsed / duration));
        transform().setPosition(start + (end - start) * k);
        elapsed += time().deltaTime();
        co_await nextFrame();
    }
    // The last pass ran with elapsed still below duration, so the exact end is written here.
    transform().setPosition(end);
}

// Starts fast and settles gently: t = 0.5 is already about 0.71 of the way.
float PhasedRoomMovement::EaseOut(float t) {
    return std::sin(t * kPi * 0.5f);
}

// Starts gently and leaves fast: t = 0.5 is only about 0.29 of the way.
float PhasedRoomMovement::EaseIn(float t) {
    return 1.0f - std::cos(t * kPi * 0.5f);
}

SequenceHandle PhasedRoomMovement::ease(Vec3 end, float duration, EasingFunction easing) {
    easing_ = run(InterpolateMovement(transform().position(), end, duration, easing));
    return easing_;
}

// An eased move is a sequence with its own handle, so both handles are stopped before a new
// sequence takes over.
void PhasedRoomMovement::stopMovement() {
    movement_.stop();
    easing_.stop();
}

void PhasedRoomMovement::setKinematic(bool on) {
    if (Rigidbody* body = getComponent<Rigidbody>()) body->isKinematic = on;
}

void PhasedRoomMovement::play(const Ref<AudioClip>& clip) {
    if (AudioSource* source = getComponent<AudioSource>()) {
        source->clip = clip;
        source->play();
    }
}

Sequence PhasedRoomMovement::FullMovementRoutine() {
    co_await seconds(60.0);
    currentPhase = FlyPhase::StartFly;
    log().info("Фаза: Вход в комнату (StartFly)");
    play(Arrive);
    co_await ease(RoomData::Center(), 20.0f, EaseOut);
    // Storing the patrol in movement_ lets a later request stop it rather than this finished
    // routine.
    movement_ = run(PatrolSmoothRoutine());
}

Sequence PhasedRoomMovement::PatrolSmoothRoutine() {
    currentPhase = FlyPhase::PatrolSmooth;
    setKinematic(false);
    log().info("Фаза: Патрулирование (бесконечно)");
    // Only keeps the sequence alive; update does the patrol's motion until stopMovement ends this
    // loop.
    while (true)
        co_await nextFrame();
}

Sequence PhasedRoomMovement::FaceToRoutine() {
    currentPhase = FlyPhase::FaceTo;
    // Kinematic, so that forces and leftover velocity do not pull against the positions update
    // writes.
    setKinematic(true);
    log().info("Фаза: Выход на позицию перед камерой (FaceTo)");
    currentTarget = CalculateFaceToTarget();
    co_await seconds(10.0);
    // The clip plays on the registered companion, which is another object if one was created after
    // this.
    if (PhasedRoomMovement* registered = PRM.get()) registered->play(registered->Patrol);
    while (!goodbyeRequested_)
        co_await nextFrame();
}

Sequence PhasedRoomMovement::EndFlyRoutine() {
    // The phase stays as it was for 10 s: the patrol or the hover goes on, now under physics.
    setKinematic(false);
    log().info("Фаза: (EndFly)");
    co_await seconds(10.0);
    // update applies the patrol forces in this phase too, but neither request is accepted any
    // more, so the departure runs to its end.
    currentPhase = FlyPhase::PatrolSmoothEnd;
    co_await seconds(30.0);
    currentPhase = FlyPhase::EndFly;
    log().info("Фаза: Уход из комнаты (EndFly)");
    play(Departure);
    co_await ease(RoomData::Center(), 2.0f, EaseOut);
    const Vec3 c = RoomData::Center();
    co_await ease(Vec3(c.x, outerHeight, c.z), 20.0f, EaseIn);
    log().info("Цикл завершен.");
}
