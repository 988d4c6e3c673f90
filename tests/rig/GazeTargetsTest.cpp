/*
 * Checks the components that react to where the user looks: a dwell target that starts a flight,
 * the pointer it shows and hides, a target that switches a pump, and a head ray that places a
 * marker and passes on the head's roll. The tests send gaze enter and exit to a target by hand, or
 * turn the head, then run frames of 0.0625 s and read the resulting flags, animator bools and
 * positions. The registered pointer is static, so it is shared by all worlds in the process.
 */
#include <gtest/gtest.h>

#include "RigWorld.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Euler.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/LookAtAnimation.h"
#include "journeys/FlySostra.h"
#include "practices/Shield.h"
#include "rig/GazeToPump.h"
#include "rig/GazeTofly.h"
#include "rig/PointerOm.h"
#include "rig/gazeToPoint.h"

namespace {

Animator* animatorWith(SceneObject* o, std::initializer_list<const char*> bools) {
    auto* a = o->addComponent<Animator>();
    for (const char* b : bools)
        a->parameters.addBool(b, false);
    return a;
}

// The flight's gaze target with its pointer and the flyer with its take-off sound.
struct FlightStart {
    // The initialisers below use the members above them: the sound needs the flyer, and the dwell
    // target needs the flight, the pointer and its own object. Keep this order.
    RigWorld w;
    SceneObject* flyer = w.object("Flyer");
    FlySostra* fs = flyer->addComponent<FlySostra>();
    AudioSource* takeOff = makeSound();
    SceneObject* pointerObject = w.object("Pointer");
    Animator* pointerAnimator = animatorWith(pointerObject, {"shown", "hide"});
    PointerOm* pointer = pointerObject->addComponent<PointerOm>();
    SceneObject* target = w.object("Target");
    Animator* shine = animatorWith(target, {"shine"});
    GazeTofly* dwell = makeDwell();

    AudioSource* makeSound() {
        auto* s = flyer->addComponent<AudioSource>();
        // Silent until told to play, so a playing sound proves that the flight started it.
        s->playOnAwake = false;
        s->clip = w.clip();
        return s;
    }
    GazeTofly* makeDwell() {
        auto* g = target->addComponent<GazeTofly>();
        g->FS = fs;
        g->PO = pointer;
        return g;
    }
    // The enter is sent once and the frames then add up the time; with 0 frames the gaze arrives
    // but no time is counted.
    void look(int frames) {
        target->sendGazeEnter();
        w.frames(frames);
    }
    void away(int frames) {
        target->sendGazeExit();
        w.frames(frames);
    }
};

TEST(GazeTofly, LooksAddUpAndTheFlightStartsOnceTheyPassFiveSeconds) {
    // Frames of 0.0625 s: 48 are 3 s, 80 are 5 s.
    const struct {
        const char* what;
        int firstLook, secondLook;
        bool flying;
    } cases[] = {
        {"3 s, then 2 s: exactly 5.0 does not start", 48, 32, false},
        {"3 s, then the first frame past 2 s", 48, 33, true},
        {"exactly 5.0 in one look", 80, 0, false},
        {"5.0, and one frame more in the next look", 80, 1, true},
    };
    for (const auto& c : cases) {
        FlightStart f;
        f.look(c.firstLook);
        f.away(10);
        EXPECT_FLOAT_EQ(f.dwell->t, c.firstLook * RigWorld::kFrame) << c.what;  // leaving keeps the time
        EXPECT_FALSE(f.fs->fly) << c.what;
        // The comparison is strict: 48 + 32 frames make exactly 5.0 s and nothing starts, while 48
        // + 33 make 5.0625 s and the flight begins.
        f.look(c.secondLook);
        EXPECT_EQ(f.fs->fly, c.flying) << c.what;
        EXPECT_EQ(f.takeOff->isPlaying(), c.flying) << c.what;
        // Starting the flight switches the dwell component off, so it cannot start a second time.
        EXPECT_EQ(f.dwell->enabled(), !c.flying) << c.what;
        EXPECT_EQ(f.pointerAnimator->getBool("hide"), c.flying) << c.what;
    }
}

TEST(GazeTofly, ThePointerAndTheShineFollowTheGazeUntilTheFlightStarts) {
    FlightStart f;
    f.look(1);
    EXPECT_TRUE(f.pointerAnimator->getBool("shown"));
    EXPECT_TRUE(f.shine->getBool("shine"));
    f.away(1);
    EXPECT_FALSE(f.pointerAnimator->getBool("shown"));
    EXPECT_FALSE(f.shine->getBool("shine"));
    f.look(80);  // 5.0625 s in all: started in the last frame, shown and shining as that frame left them
    ASSERT_TRUE(f.fs->fly);
    // Cleared by hand so that a second start during the next 100 frames would be noticed.
    f.fs->fly = false;
    f.away(3);
    f.look(100);
    EXPECT_FALSE(f.fs->fly);  // not written again
    EXPECT_TRUE(f.pointerAnimator->getBool("shown"));
    EXPECT_TRUE(f.pointerAnimator->getBool("hide"));
    EXPECT_TRUE(f.shine->getBool("shine"));
    f.target->sendGazeExit();
    EXPECT_FALSE(f.dwell->pumpit);  // still heard while switched off, to no effect
    f.w.frames(1);
    EXPECT_TRUE(f.pointerAnimator->getBool("shown"));
}

TEST(GazeTofly, WithoutItsReferencesItCountsLogsAndSwitchesOff) {
    RigWorld w;
    SceneObject* target = w.object("Target");
    auto* g = target->addComponent<GazeTofly>();
    target->sendGazeEnter();
    // 81 frames are 5.0625 s, the first frame past the limit; the missing references are met only
    // when the flight should start.
    w.frames(81);
    EXPECT_FALSE(g->enabled());
    EXPECT_TRUE(w.logged.contains("Target: GazeTofly.FS is not set"));
    EXPECT_TRUE(w.logged.contains("Target: GazeTofly.PO is not set"));
}

TEST(PointerOm, TheLastPointerStartedIsRegisteredAndDrivesTheStaticAim) {
    RigWorld w;
    SceneObject* first = w.object("First");
    Animator* firstAnimator = animatorWith(first, {"shown", "hide"});
    auto* p1 = first->addComponent<PointerOm>();
    SceneObject* second = w.object("Second");
    Animator* secondAnimator = animatorWith(second, {"shown", "hide"});
    auto* p2 = second->addComponent<PointerOm>();
    p2->A = firstAnimator;  // a scene value is replaced by the pointer's own animator
    // Registration waits for the first frame. Pointers from earlier tests do not count either,
    // since their worlds are gone.
    EXPECT_FALSE(PointerOm::PO);
    w.frames(1);
    EXPECT_EQ(PointerOm::PO.get(), p2);
    EXPECT_EQ(p2->A.get(), secondAnimator);
    PointerOm::_SetAim(true);
    EXPECT_TRUE(secondAnimator->getBool("shown"));
    EXPECT_FALSE(firstAnimator->getBool("shown"));
    // Offered to scene bindings and messages by name.
    EXPECT_TRUE(w.world.scenes().sendMessage("First", "_SetAim", false));
    // The message went to First, but the static call acts on the registered pointer, which is
    // Second.
    EXPECT_FALSE(secondAnimator->getBool("shown"));
    const StaticMethodInfo* call = w.world.service<TypeRegistry>()->findStaticMethod("PointerOm::_SetAim");
    ASSERT_NE(call, nullptr);
    EXPECT_TRUE(call->call(true));
    EXPECT_TRUE(secondAnimator->getBool("shown"));
    PointerOm::_SetAim(false);
    // Hide, unlike the aim, acts on the pointer it is called on, registered or not.
    p1->Hide();
    EXPECT_TRUE(firstAnimator->getBool("hide"));
    w.scene->destroy(*second);
    w.frames(1);
    EXPECT_FALSE(PointerOm::PO);  // a destroyed registration counts as none
    // First is still alive, but it does not take over the registration, so this call changes
    // nothing.
    PointerOm::_SetAim(true);
    EXPECT_FALSE(firstAnimator->getBool("shown"));
}

// The flag changes within the gaze call itself, so no frames are run. A repeated enter leaves it
// on rather than toggling it.
TEST(GazeToPump, ThePumpRunsByItselfWhileItsTargetIsLookedAt) {
    RigWorld w;
    auto* shield = w.object("Pump")->addComponent<Shield>();
    SceneObject* target = w.object("PumpTarget");
    target->addComponent<GazeToPump>()->Shield = shield;
    shield->autoPumpIt = true;
    target->sendGazeExit();  // an exit without an enter clears it too
    EXPECT_FALSE(shield->autoPumpIt);
    target->sendGazeEnter();
    EXPECT_TRUE(shield->autoPumpIt);
    target->sendGazeEnter();
    EXPECT_TRUE(shield->autoPumpIt);
    target->sendGazeExit();
    EXPECT_FALSE(shield->autoPumpIt);
}

TEST(gazeToPoint, TheRollIsLimitedAndPassedToTheLookAtAnimation) {
    // The roll is first read as a signed angle and then limited to 20 degrees either way: 350
    // becomes -10, and 190 becomes -170 and then -20.
    const struct {
        float roll, a;
    } cases[] = {{350.0f, -10.0f}, {190.0f, -20.0f}, {30.0f, 20.0f}, {15.0f, 15.0f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        RigWorld w;
        SceneObject* head = w.object("Head");
        head->transform().setEulerAngles(Vec3(10.0f, 40.0f, c.roll));
        auto* g = head->addComponent<gazeToPoint>();
        g->AAA = w.object("Avatar")->addComponent<LookAtAnimation>();
        w.frames(1);
        EXPECT_NEAR(g->a, c.a, 1e-3f) << c.roll;
        EXPECT_NEAR(g->AAA->rotationOffset.z, c.a, 1e-3f) << c.roll;
        // The head is also pitched by 10 and turned by 40, so zeros here show that only the roll
        // is passed on.
        EXPECT_EQ(g->AAA->rotationOffset.x, 0.0f);
        EXPECT_EQ(g->AAA->rotationOffset.y, 0.0f);
    }
}

TEST(gazeToPoint, TheMarkerGoesWhereTheRayHitsOnItsLayersAndStaysWithoutAHit) {
    RigWorld w;
    SceneObject* wall = w.object("Wall");
    wall->setLayer(9);
    wall->transform().setPosition(Vec3(0, 0, 10));
    SceneObject* glass = w.object("Glass");  // nearer, on a layer the mask leaves out
    // Its front would be hit at z = 4, so a marker at 9, the front of the wall's sphere (10 - 1),
    // shows that the mask was applied.
    glass->transform().setPosition(Vec3(0, 0, 5));
    wall->addComponent<SphereCollider>()->radius = 1.0f;
    glass->addComponent<SphereCollider>()->radius = 1.0f;
    SceneObject* marker = w.object("Marker");
    SceneObject* head = w.object("Head");
    auto* g = head->addComponent<gazeToPoint>();
    g->HitPoint = &marker->transform();
    g->LM = LayerMask::of(9);
    head->transform().setEulerAngles(Vec3(0, 0, 5));
    w.frames(1);
    EXPECT_NEAR(marker->transform().position().z, 9.0f, 1e-4f);
    // Turned by 90 degrees, the ray runs along x and misses both spheres; the marker keeps its
    // last place.
    head->transform().setEulerAngles(Vec3(0, 90, 5));  // nothing there
    w.frames(1);
    EXPECT_NEAR(marker->transform().position().z, 9.0f, 1e-4f);
    // AAA is not set in this test, which costs a log line but stops neither the marker nor the
    // roll.
    EXPECT_NEAR(g->a, 5.0f, 1e-3f);  // the roll still goes on
    EXPECT_TRUE(w.logged.contains("Head: gazeToPoint.AAA is not set"));
}

}  // namespace
