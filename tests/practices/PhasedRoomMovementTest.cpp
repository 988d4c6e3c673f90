#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PracticeWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Euler.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "practices/PhasedRoomMovement.h"

namespace {

using Phase = PhasedRoomMovement::FlyPhase;
using Room = PhasedRoomMovement::RoomData;

void expectNear(Vec3 seen, Vec3 want, float tolerance) {
    EXPECT_NEAR(seen.x, want.x, tolerance);
    EXPECT_NEAR(seen.y, want.y, tolerance);
    EXPECT_NEAR(seen.z, want.z, tolerance);
}

// The room of the examples: its bounds object at (0, 3, 0) with local scale (6, 4, 1), so the box runs from
// (-2.5, 1, -1.4) to (2.5, 2.5, 1.4); the head at (0, 1.6, 0) looking along +z; at 50 frames per second.
struct CompanionRoom {
    PracticeWorld w;
    AudioClip arrive, patrol, departure;
    SceneObject* bounds = nullptr;
    SceneObject* head = nullptr;
    SceneObject* marker = nullptr;

    explicit CompanionRoom(double fps = 50.0) : w(fps) {
        for (AudioClip* c : {&arrive, &patrol, &departure})
            c->data.assign(44100, 0.0f);
        bounds = w.object("RoomBounds");
        bounds->transform().setPosition(Vec3(0, 3, 0));
        bounds->transform().setLocalScale(Vec3(6, 4, 1));
        head = w.object("Main Camera");
        head->setTag("MainCamera");
        head->addComponent<Camera>();
        head->transform().setPosition(Vec3(0, 1.6f, 0));
        marker = w.object("Marker");
    }

    // A companion as a scene makes it: a floating kinematic body, a sound, the component.
    PhasedRoomMovement* companion(const char* name = "Companion", SceneObject* roomBounds = nullptr) {
        // Kept dormant until its fields are filled in, because makeLive registers the companion in
        // PRM and sets the room box at once, before any frame.
        SceneObject* o = w.scene->createDormant(name);
        // Outside the room and away from the flight path, so a companion that was never moved can
        // be recognised.
        o->transform().setPosition(Vec3(7, 0, 7));
        o->addComponent<SphereCollider>()->radius = 0.2f;
        Rigidbody* body = o->addComponent<Rigidbody>();
        body->useGravity = false;
        body->isKinematic = true;
        body->drag = 1.0f;
        o->addComponent<AudioSource>()->playOnAwake = false;
        auto* c = o->addComponent<PhasedRoomMovement>();
        c->Arrive = &arrive;
        c->Patrol = &patrol;
        c->Departure = &departure;
        if (roomBounds) c->roomBounds = &roomBounds->transform();
        c->targetGizmo = &marker->transform();
        w.scene->makeLive(*o);
        return c;
    }
    PhasedRoomMovement* standard() { return companion("Companion", bounds); }

    // The time is absolute, counted from the start of the run, so the calls in a test must go
    // forwards.
    void at(double t) { w.world.runUntil(t); }
    // Seconds of the run at which a log line first appeared, or -1.
    double loggedAt(const std::string& text) const {
        for (const LogLine& l : w.logged.lines)
            if (l.text == text) return l.time;
        return -1.0;
    }
    // Counts whole lines, so the texts below must match the log exactly.
    int logged(const std::string& text) const { return w.logged.count(text); }
    static Rigidbody& body(PhasedRoomMovement* c) { return *c->getComponent<Rigidbody>(); }
    static AudioSource& voice(PhasedRoomMovement* c) { return *c->getComponent<AudioSource>(); }
};

const char* const kStartFly = "Фаза: Вход в комнату (StartFly)";
const char* const kPatrol = "Фаза: Патрулирование (бесконечно)";
const char* const kFaceTo = "Фаза: Выход на позицию перед камерой (FaceTo)";
// Logged when a Goodbye is acted on, while the phase is still unchanged; kLeave follows 40 s
// later, when the phase becomes EndFly.
const char* const kEndFly = "Фаза: (EndFly)";
const char* const kLeave = "Фаза: Уход из комнаты (EndFly)";
const char* const kDone = "Цикл завершен.";

struct Companion : ::testing::Test, CompanionRoom {};

// The timetable: 60 s of waiting, 20 s of flying in, then patrol until a request. After Goodbye
// come 10 s in the current phase, 30 s of PatrolSmoothEnd, 2 s to the room's centre and 20 s of
// climbing. Checks come in pairs just before and just after a change, leaving room for the few
// frames by which stages drift.
TEST_F(Companion, TheUndisturbedFlight) {
    PhasedRoomMovement* c = standard();
    EXPECT_EQ(PhasedRoomMovement::PRM.get(), c);
    w.world.step();
    EXPECT_EQ(c->transform().position(), Vec3(0, 100, 0)) << "waits above the room's centre";
    const Vec3 firstTarget = c->currentTarget;
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(firstTarget[i], Room::MinBounds()[i]);
        EXPECT_LE(firstTarget[i], Room::MaxBounds()[i]);
    }

    at(59.9);
    EXPECT_EQ(c->currentPhase, Phase::Initial);
    at(60.1);
    EXPECT_EQ(c->currentPhase, Phase::StartFly);
    EXPECT_NEAR(loggedAt(kStartFly), 60.0, 0.041);
    EXPECT_EQ(voice(c).clip.get(), &arrive);
    EXPECT_TRUE(voice(c).isPlaying());
    at(70.0);  // halfway: sin(pi/4) of the way down
    // The descent from 100 to 3 slows towards its end: after 10 of 20 s, 97 * 0.7071 = 68.6 is
    // covered, which leaves a height of about 31.4.
    EXPECT_NEAR(c->transform().position().y, 100.0f - 97.0f * 0.70710677f, 0.15f);

    at(80.1);
    EXPECT_EQ(c->currentPhase, Phase::PatrolSmooth);
    EXPECT_NEAR(loggedAt(kPatrol), 80.0, 0.061);
    // From here physics moves the body, so patrol is checked by distance to the target and not by
    // exact positions.
    EXPECT_FALSE(body(c).isKinematic);
    EXPECT_EQ(c->currentTarget, firstTarget)
        << "the first patrol target is the one drawn before the first frame";
    const float away = glm::distance(c->transform().position(), firstTarget);
    at(84.95);
    EXPECT_EQ(c->currentTarget, firstTarget);
    EXPECT_LT(glm::distance(c->transform().position(), firstTarget), 0.5f * away) << "pulled towards it";
    at(85.15);
    EXPECT_NE(c->currentTarget, firstTarget) << "a new target after 5 s of patrol";

    at(100.0);
    PhasedRoomMovement::ChakraPiss();
    EXPECT_EQ(c->currentPhase, Phase::PatrolSmooth) << "acted on at the next frame";
    w.world.step();
    EXPECT_EQ(c->currentPhase, Phase::FaceTo);
    EXPECT_EQ(logged(kFaceTo), 1);
    w.world.step();
    EXPECT_TRUE(body(c).isKinematic);
    // Half a unit above the head, 1.6 + 0.5 = 2.1, with z cut to the box's limit of 1.4.
    expectNear(marker->transform().position(), Vec3(0, 2.1f, 1.4f), 1e-5f);
    // The hover began at 100.02, so its clip changes 10 s later, between these two checks.
    at(109.95);
    EXPECT_EQ(voice(c).clip.get(), &arrive);
    at(110.1);
    EXPECT_EQ(voice(c).clip.get(), &patrol);
    EXPECT_TRUE(voice(c).isPlaying());
    expectNear(c->transform().position(), Vec3(0, 2.1f, 1.4f), 0.05f);

    at(120.0);
    PhasedRoomMovement::Goodbye();
    w.world.step();
    EXPECT_NEAR(loggedAt(kEndFly), 120.02, 1e-3);
    // The hover is handed to physics for the flight out, although the phase stays FaceTo for
    // another 10 s.
    EXPECT_FALSE(body(c).isKinematic);
    EXPECT_EQ(c->currentPhase, Phase::FaceTo) << "the hover goes on";
    at(129.95);
    EXPECT_EQ(c->currentPhase, Phase::FaceTo);
    at(130.1);
    EXPECT_EQ(c->currentPhase, Phase::PatrolSmoothEnd);
    at(159.95);
    EXPECT_EQ(c->currentPhase, Phase::PatrolSmoothEnd);
    at(160.1);
    EXPECT_EQ(c->currentPhase, Phase::EndFly);
    EXPECT_NEAR(loggedAt(kLeave), 160.0, 0.061);
    EXPECT_EQ(voice(c).clip.get(), &departure);
    // The way out leads through the room's centre first, and the climb starts from there.
    at(162.1);
    expectNear(c->transform().position(), Vec3(0, 3, 0), 0.02f);
    at(181.9);
    EXPECT_EQ(logged(kDone), 0);
    at(182.2);
    EXPECT_NEAR(loggedAt(kDone), 182.0, 0.081);
    EXPECT_EQ(c->currentPhase, Phase::EndFly);
    EXPECT_NEAR(c->transform().position().y, 100.0f, 0.2f);
    EXPECT_FALSE(body(c).isKinematic);
    // Only the stage changes and the room box were logged; the change to PatrolSmoothEnd has no line.
    EXPECT_EQ(w.logged.lines.size(), 2u + 6u);
}

// The patrol draws a new target every 5 s, not every frame once the first 5 s are over; and the room's
// centre pushes the companion outwards: with the target where it is, the push alone moves it away from
// the centre, by 0.05 / (r + 1) newtons at r metres.
TEST_F(Companion, ThePatrolDrawsATargetEvery5SecondsAndTheCentrePushesOutwards) {
    PhasedRoomMovement* c = standard();
    at(85.15);
    const Vec3 second = c->currentTarget;
    at(89.9);
    EXPECT_EQ(c->currentTarget, second) << "the timer was armed again";
    at(90.2);
    const Vec3 third = c->currentTarget;
    EXPECT_NE(third, second);
    at(94.9);
    EXPECT_EQ(c->currentTarget, third);

    // The forces of a frame act in the next frame's step: the second step's change of velocity, less
    // the drag of 1 per second, is the push alone.
    const Vec3 centre = Room::Center();
    const Vec3 off = centre + Vec3(1, 0, 0);  // r = 1: 0.025 N along +x
    c->transform().setPosition(off);
    c->currentTarget = off;
    body(c).setVelocity(Vec3(0.0f));
    w.world.step();
    const Vec3 before = body(c).velocity();
    w.world.step();
    const Vec3 pushed = body(c).velocity() - before * (1.0f - 0.02f);
    EXPECT_GT(pushed.x, 0.0f) << "pushed away from the centre";
    EXPECT_NEAR(pushed.x, 0.025f * 0.02f, 0.2f * 0.025f * 0.02f);  // a = F / m over one 0.02 s step
    EXPECT_NEAR(pushed.y, 0.0f, 5e-5f);
    EXPECT_NEAR(pushed.z, 0.0f, 5e-5f);
}

TEST_F(Companion, RequestsBeforeTheArrivalAreDropped) {
    PhasedRoomMovement* c = standard();
    // One time falls in the wait and the other in the flight in. The requests are dropped, not
    // stored, so neither shows up once patrol begins.
    for (double t : {30.0, 70.0}) {
        at(t);
        PhasedRoomMovement::ChakraPiss();
        PhasedRoomMovement::Goodbye();
    }
    at(200.0);
    EXPECT_EQ(c->currentPhase, Phase::PatrolSmooth) << "patrols for ever";
    EXPECT_EQ(logged(kFaceTo) + logged(kEndFly), 0);
}

TEST_F(Companion, BothRequestsAtOnceHoverUnderPhysicsThenLeave) {
    PhasedRoomMovement* c = standard();
    at(90.0);
    PhasedRoomMovement::ChakraPiss();
    PhasedRoomMovement::Goodbye();
    w.world.step();
    EXPECT_EQ(c->currentPhase, Phase::FaceTo);
    EXPECT_NEAR(loggedAt(kFaceTo), 90.02, 1e-3);
    EXPECT_NEAR(loggedAt(kEndFly), 90.02, 1e-3);
    // The last two lines show the order within one frame: the hover request is handled before the
    // goodbye, whichever stage follows.
    const size_t n = w.logged.lines.size();
    EXPECT_EQ(w.logged.lines[n - 2].text, kFaceTo);
    EXPECT_EQ(w.logged.lines[n - 1].text, kEndFly) << "the flight out replaces the hover in the same step";
    EXPECT_FALSE(body(c).isKinematic);
    expectNear(marker->transform().position(), Vec3(0, 2.1f, 1.4f), 1e-5f);
    at(100.1);
    EXPECT_EQ(c->currentPhase, Phase::PatrolSmoothEnd);
    at(130.1);
    EXPECT_EQ(c->currentPhase, Phase::EndFly);
    at(160.0);
    EXPECT_EQ(logged(kDone), 1);
    // The clip belongs to the tenth second of the hover, which the flight out had already
    // replaced.
    EXPECT_NE(voice(c).clip.get(), &patrol) << "the Patrol clip never played";
}

TEST_F(Companion, ASecondGoodbyeRestartsTheFlightOutAndChakraPissDropsIt) {
    PhasedRoomMovement* c = standard();
    at(90.0);
    PhasedRoomMovement::Goodbye();
    at(95.0);
    PhasedRoomMovement::Goodbye();  // restarts the 10 s
    // The first Goodbye would have ended the patrol at about 100; the second moved that to about
    // 105.
    at(100.5);
    EXPECT_EQ(logged(kEndFly), 2);
    EXPECT_EQ(c->currentPhase, Phase::PatrolSmooth);
    at(103.0);
    PhasedRoomMovement::ChakraPiss();  // still patrolling: the flight out is dropped for the hover
    // Past 105, so a flight out that was still pending would have changed the phase by now.
    at(110.0);
    EXPECT_EQ(c->currentPhase, Phase::FaceTo);
    PhasedRoomMovement::ChakraPiss();  // ignored while hovering
    at(114.0);
    EXPECT_EQ(logged(kFaceTo), 1);
    // The hover began at about 103, so the clip was due at 113. Had the repeated request at 110
    // restarted it, the clip would come only at 120.
    EXPECT_EQ(voice(c).clip.get(), &patrol) << "played 10 s into the hover";
    PhasedRoomMovement::Goodbye();
    at(124.1);
    EXPECT_EQ(c->currentPhase, Phase::PatrolSmoothEnd);
    // Both requests come too late in this phase: the counts below stay the same and the departure
    // keeps its time.
    PhasedRoomMovement::ChakraPiss();
    PhasedRoomMovement::Goodbye();
    at(160.0);
    EXPECT_EQ(logged(kEndFly), 3);
    EXPECT_EQ(logged(kFaceTo), 1);
    EXPECT_EQ(c->currentPhase, Phase::EndFly);
}

// Each frame of the hover covers patrolSmoothSpeed × the frame time of the remaining way: 1% of it at
// 50 frames a second, 2% at 25.
TEST(CompanionHover, EachFrameCoversAShareOfTheWayScaledByTheFrameTime) {
    for (const double fps : {50.0, 25.0}) {
        SCOPED_TRACE(fps);
        CompanionRoom room(fps);
        PhasedRoomMovement* c = room.standard();
        room.at(90.0);
        PhasedRoomMovement::ChakraPiss();
        room.w.world.step();
        room.w.world.step();
        ASSERT_EQ(c->currentPhase, Phase::FaceTo);
        const Vec3 from(-2, 1.2f, -1);
        c->transform().setPosition(from);
        room.w.world.step();
        const Vec3 target = c->currentTarget;
        const float share = glm::distance(c->transform().position(), from) / glm::distance(target, from);
        EXPECT_NEAR(share, 0.5f / fps, 1e-4f);
    }
}

TEST_F(Companion, HoverPointAheadOfTheHeadWithinTheBox) {
    // The point lies 3 units along the level part of the look and 0.5 above the head, then each
    // axis is limited alone. For the tall head, z is -4 + 3 = -1 in spite of the 20 degree tilt,
    // and y is 2.4 + 0.5 = 2.9, cut to 2.5.
    const struct {
        const char* what;
        Vec3 head, look;  // head position, euler angles
        Vec3 point;
    } cases[] = {
        {"ahead, z limited to the box", Vec3(0, 1.6f, 0), Vec3(0, 0, 0), Vec3(0, 2.1f, 1.4f)},
        {"straight down: above the head", Vec3(0, 1.6f, 0), Vec3(90, 0, 0), Vec3(0, 2.1f, 0)},
        {"to the right: x limited alone", Vec3(0, 1.6f, 0.5f), Vec3(0, 90, 0), Vec3(2.5f, 2.1f, 0.5f)},
        {"tall head: y limited", Vec3(-1, 2.4f, -4), Vec3(-20, 0, 0), Vec3(-1, 2.5f, -1.0f)},
        {"low head: y raised to the floor of the box", Vec3(1, 0.2f, 1), Vec3(0, 180, 0), Vec3(1, 1, -1.4f)},
    };
    PhasedRoomMovement* c = standard();
    c->forwardDistance = 3.0f;
    at(90.0);
    PhasedRoomMovement::ChakraPiss();
    for (const auto& k : cases) {
        head->transform().setPosition(k.head);
        head->transform().setEulerAngles(k.look);
        // One step is enough for each case, because the point is worked out anew from the head in
        // every frame of the hover.
        w.world.step();
        SCOPED_TRACE(k.what);
        expectNear(marker->transform().position(), k.point, 1e-4f);
        expectNear(c->currentTarget, k.point, 1e-4f);
    }
    // Without a camera the companion holds where it is and the marker stays.
    head->getComponent<Camera>()->setEnabled(false);
    w.world.step();
    const Vec3 held = c->transform().position();
    at(95.0);
    EXPECT_EQ(c->transform().position(), held);
    expectNear(marker->transform().position(), cases[4].point, 1e-4f);
}

TEST_F(Companion, TheHoverLimitsOfANarrowRoom) {
    // Half a unit is taken off each side: the minimum is -0.25 + 0.5 = 0.25 and the maximum 0.25 -
    // 0.5 = -0.25, so the two change places.
    bounds->transform().setLocalScale(Vec3(0.5f, 4, 1));  // x runs from 0.25 down to -0.25
    PhasedRoomMovement* c = standard();
    EXPECT_GT(Room::MinBounds().x, Room::MaxBounds().x);
    w.world.step();
    // The random draw still lands between the two values when they are reversed.
    EXPECT_GE(c->currentTarget.x, -0.25f);
    EXPECT_LE(c->currentTarget.x, 0.25f);
    at(90.0);
    PhasedRoomMovement::ChakraPiss();
    w.world.step();
    EXPECT_FLOAT_EQ(marker->transform().position().x, 0.25f) << "below the minimum: the minimum";
    // The minimum is tested first: 0 is below 0.25 and becomes 0.25, while 0.3 passes that test
    // and is then cut to -0.25.
    head->transform().setPosition(Vec3(0.3f, 1.6f, 0));
    w.world.step();
    EXPECT_FLOAT_EQ(marker->transform().position().x, -0.25f) << "otherwise above the maximum: the maximum";
}

TEST_F(Companion, TheRoomBoxAndItsLogLines) {
    bounds->transform().setEulerAngles(Vec3(10, 40, 0));  // not read
    standard();
    expectNear(Room::Center(), Vec3(0, 3, 0), 1e-6f);
    expectNear(Room::MinBounds(), Vec3(-2.5f, 1, -1.4f), 1e-6f);
    expectNear(Room::MaxBounds(), Vec3(2.5f, 2.5f, 1.4f), 1e-6f);
    EXPECT_TRUE(Room::IsInitialized());
    ASSERT_EQ(w.logged.lines.size(), 2u);
    EXPECT_EQ(w.logged.lines[0].text, "Scale (6.00, 4.00, 1.00)");
    EXPECT_EQ(w.logged.lines[1].text,
              "Границы комнаты установлены: Min=(-2.50, 1.00, -1.40), Max=(2.50, 2.50, 1.40)");

    // Computed anew when called: a negative scale and another z scale give the same box.
    bounds->transform().setLocalScale(Vec3(-6, -4, 9));
    Room::SetRoomBounds(&bounds->transform(), w.world.log());
    expectNear(Room::MinBounds(), Vec3(-2.5f, 1, -1.4f), 1e-6f);
    expectNear(Room::MaxBounds(), Vec3(2.5f, 2.5f, 1.4f), 1e-6f);
    EXPECT_EQ(w.logged.lines[2].text, "Scale (-6.00, -4.00, 9.00)");

    // No object: the error line; the box keeps its values but counts as not set.
    Room::SetRoomBounds(nullptr, w.world.log());
    EXPECT_EQ(w.logged.lines.back().text, "Room Bounds Transform не может быть NULL!");
    EXPECT_EQ(w.logged.lines.back().level, LogLevel::Error);
    EXPECT_FALSE(Room::IsInitialized());
    expectNear(Room::MaxBounds(), Vec3(2.5f, 2.5f, 1.4f), 1e-6f);
}

TEST_F(Companion, ALaterSceneKeepsTheFirstBox) {
    standard();
    bounds->transform().setLocalScale(Vec3(1, 1, 1));  // moving or scaling it later changes nothing
    w.world.step();
    // Later objects and companions are built in w.scene, so replacing it puts them into the second
    // scene of the same world.
    w.scene = &w.world.scenes().createScene("second");
    SceneObject* other = w.object("OtherBounds");
    other->transform().setPosition(Vec3(10, 8, 10));
    other->transform().setLocalScale(Vec3(20, 20, 1));
    marker = w.object("Marker");
    PhasedRoomMovement* c = companion("Companion", other);
    // It has no bounds object of its own, yet it flies, because the box set by the first companion
    // is still valid.
    PhasedRoomMovement* bare = companion("Bare");
    EXPECT_EQ(PhasedRoomMovement::PRM.get(), bare);
    expectNear(Room::Center(), Vec3(0, 3, 0), 1e-6f);
    expectNear(Room::MaxBounds(), Vec3(2.5f, 2.5f, 1.4f), 1e-6f);
    EXPECT_EQ(w.logged.count("Scale (6.00, 4.00, 1.00)"), 1);
    EXPECT_EQ(w.logged.lines.size(), 2u);
    w.world.step();
    // Both wait above the first room's centre, not above (10, 8, 10).
    EXPECT_EQ(c->transform().position(), Vec3(0, 100, 0));
    EXPECT_EQ(bare->transform().position(), Vec3(0, 100, 0));
    // Only the one registered last receives requests: the other patrols for ever.
    at(90.0);
    PhasedRoomMovement::ChakraPiss();
    w.world.step();
    EXPECT_EQ(bare->currentPhase, Phase::FaceTo);
    EXPECT_EQ(c->currentPhase, Phase::PatrolSmooth);
}

TEST_F(Companion, WithoutARoomBoxItSwitchesItselfOff) {
    PhasedRoomMovement* c = companion();  // no room-bounds object
    w.world.step();
    EXPECT_FALSE(c->enabled());
    EXPECT_EQ(c->transform().position(), Vec3(7, 0, 7)) << "where the scene put it";
    // It is registered even though it is switched off, so the requests below do reach it and must
    // change nothing.
    EXPECT_EQ(PhasedRoomMovement::PRM.get(), c);
    // Well past 60 and 80 s, when a working companion would already be on patrol.
    at(100.0);
    PhasedRoomMovement::ChakraPiss();
    PhasedRoomMovement::Goodbye();
    at(101.0);
    EXPECT_EQ(c->currentPhase, Phase::Initial);
    EXPECT_TRUE(w.logged.lines.empty());
    EXPECT_FALSE(voice(c).isPlaying());
}

}  // namespace
