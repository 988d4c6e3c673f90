#include <gtest/gtest.h>

#include "JourneyRig.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Logger.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "journeys/FlyVerlan.h"
#include "journeys/trigger.h"

namespace {

// The flyer on the rig (head at the rig's origin, so the chest point is 0.33 below it), the hands as
// tracked objects of their own.
struct HandFlyer : JourneyRig {
    SceneObject* leftHand = scene.createObject("LeftHand");
    SceneObject* rightHand = scene.createObject("RightHand");
    FlyVerlan* flyer = nullptr;
    MemoryLogSink logged;

    HandFlyer() {
        world.log().addSink(&logged);
        rig->setTag("Player");
        flyer = rig->addComponent<FlyVerlan>();
        flyer->left = &leftHand->transform();
        flyer->right = &rightHand->transform();
        flyer->head = &head->transform();
    }
    ~HandFlyer() { world.log().removeSink(&logged); }

    // Each hand placed relative to the chest point.
    void hands(Vec3 l, Vec3 r) {
        const Vec3 chest = head->transform().position() - Vec3(0, 0.33f, 0);
        leftHand->transform().setPosition(chest + l);
        rightHand->transform().setPosition(chest + r);
    }
    // The push of one frame, as the velocity it gives the body of mass 1 over one step.
    Vec3 push() {
        flyer->ready = true;
        world.step();
        const Vec3 before = body->velocity();
        world.step();
        return (body->velocity() - before) / 0.02f;
    }
};

void expectNear(Vec3 seen, Vec3 want, float tolerance, const char* what) {
    EXPECT_NEAR(seen.x, want.x, tolerance) << what;
    EXPECT_NEAR(seen.y, want.y, tolerance) << what;
    EXPECT_NEAR(seen.z, want.z, tolerance) << what;
}

TEST(FlyVerlan, TheReachPushesAlongItsDirection) {
    const float f04 = 4 * 0.4f * 0.4f * 0.4f * 0.4f;  // |SP| 0.4
    const float f05 = 4 * 0.5f * 0.5f * 0.5f * 0.5f;  // |SP| 0.5
    const struct {
        const char* what;
        Vec3 l, r;
        FlyVerlan::pos zone;
        Vec3 push;
    } cases[] = {
        {"0.4 ahead, inside: a twentieth",
         {0, 0, 0.2f},
         {0, 0, 0.2f},
         FlyVerlan::pos::inside,
         {0, 0, f04 / 20}},
        {"0.4 ahead, in the wall: a twentieth",
         {0, 0, 0.2f},
         {0, 0, 0.2f},
         FlyVerlan::pos::wall,
         {0, 0, f04 / 20}},
        {"0.4 ahead, outside: all of it", {0, 0, 0.2f}, {0, 0, 0.2f}, FlyVerlan::pos::outside, {0, 0, f04}},
        {"straight up: halved", {0, 0.25f, 0}, {0, 0.25f, 0}, FlyVerlan::pos::outside, {0, 0.5f * f05, 0}},
        {"straight down: times 0.6",
         {0, -0.25f, 0},
         {0, -0.25f, 0},
         FlyVerlan::pos::outside,
         {0, -0.6f * f05, 0}},
    };
    for (const auto& c : cases) {
        HandFlyer f;
        f.flyer->_pos = c.zone;
        f.hands(c.l, c.r);
        expectNear(f.push(), c.push, 2e-4f, c.what);
        expectNear(f.flyer->SP, c.l + c.r, 1e-3f, c.what);  // the head has moved a little
    }
}

TEST(FlyVerlan, HandsAtTheChestBrakeAndLogTheVelocity) {
    HandFlyer f;
    f.hands(Vec3(0, 0, 0.15f), Vec3(0, 0, 0.15f));  // a summed reach of exactly 0.3
    f.body->setVelocity(Vec3(0, 0, 0.8f));
    f.push();
    EXPECT_NEAR(f.body->velocity().z, 0.8f * 0.95f, 1e-5f);
    EXPECT_EQ(f.logged.count("(0.00, 0.00, 0.80)"), 1);
}

TEST(FlyVerlan, TurnsTowardTheFartherReachAndLetsTheSpinDecayOtherwise) {
    HandFlyer f;
    f.flyer->ready = true;
    f.hands(Vec3(-0.2f, 0, 0.1f), Vec3(0.2f, 0, 0.1f));  // equal reaches
    f.body->setAngularVelocity(Vec3(0, 0.1f, 0));
    f.world.step();
    expectNear(f.body->angularVelocity(), Vec3(0, 0.1f / 1.2f, 0), 1e-6f, "decays by 1.2");
    EXPECT_EQ(f.flyer->ang, 0.0f);
    // The left hand farther out: a torque of -2 × ang × 0.01 about y, a turn to the left.
    f.body->setAngularVelocity(Vec3(0.0f));
    f.hands(Vec3(-0.7f, 0, 0.1f), Vec3(0.2f, 0, 0.1f));
    f.world.step();
    f.world.step();
    EXPECT_NEAR(f.flyer->ang, std::sqrt(0.5f) - std::sqrt(0.05f), 1e-3f);
    EXPECT_LT(f.body->angularVelocity().y, 0.0f);
    EXPECT_NEAR(f.body->angularVelocity().x, 0.0f, 1e-6f);
}

TEST(FlyVerlan, CapsDependOnTheZoneAndNothingActsBeforeTheHandsTakeOver) {
    HandFlyer f;
    f.hands(Vec3(0, 0, 0.1f), Vec3(0, 0, 0.1f));
    f.body->setVelocity(Vec3(0, 0, 10));
    f.body->setAngularVelocity(Vec3(0, 3, 0));
    f.flyer->_pos = FlyVerlan::pos::outside;
    f.world.runFrames(3);  // not ready: no caps, no brake
    EXPECT_NEAR(f.body->velocity().z, 10.0f, 1e-4f);
    EXPECT_NEAR(f.body->angularVelocity().y, 3.0f, 0.01f);
    f.flyer->ready = true;
    f.world.step();
    EXPECT_NEAR(glm::length(f.body->velocity()), 4.0f, 1e-4f);
    EXPECT_NEAR(f.body->angularVelocity().y, 0.2f, 1e-5f);
    f.flyer->Wall();
    f.world.step();
    EXPECT_NEAR(glm::length(f.body->velocity()), 1.0f, 1e-4f);
}

TEST(FlyVerlan, TheIntroductionHandsOverAt31Seconds) {
    HandFlyer f;
    AudioClip first, gul, second;
    for (AudioClip* c : {&first, &gul, &second})
        c->data.assign(16000 * 40, 0.0f);
    auto* as = f.rig->addComponent<AudioSource>();
    as->playOnAwake = false;
    SceneObject* body = f.scene.createObject("Body");
    auto* me = body->addComponent<SkinnedMeshRenderer>();
    auto* wrapper = body->addComponent<SkinnedMeshRenderer>();
    me->setEnabled(false);
    wrapper->setEnabled(false);
    f.flyer->AS = as;
    f.flyer->me = me;
    f.flyer->wrapper = wrapper;
    f.flyer->first = &first;
    f.flyer->gul = &gul;
    f.flyer->second = &second;
    auto loggedAt = [&f](const char* line) {
        for (const LogLine& l : f.logged.lines)
            if (l.text == line) return l.time;
        return -1.0;
    };
    f.world.runUntil(30.9);
    EXPECT_FALSE(f.flyer->ready);
    EXPECT_FALSE(me->enabled());
    EXPECT_EQ(as->clip.get(), &gul);
    f.world.runUntil(33);
    EXPECT_NEAR(loggedAt("1"), 7.0, 0.03);
    EXPECT_NEAR(loggedAt("2"), 28.0, 0.03);
    EXPECT_NEAR(loggedAt("3"), 31.0, 0.03);
    EXPECT_NEAR(loggedAt("4"), 32.0, 0.03);
    EXPECT_TRUE(f.flyer->ready);
    EXPECT_TRUE(me->enabled());
    EXPECT_TRUE(wrapper->enabled());
    EXPECT_EQ(as->clip.get(), &second);
    EXPECT_TRUE(as->loop);
    EXPECT_TRUE(as->isPlaying());
}

TEST(trigger, VolumesTellTheZoneOfThePlayerOnly) {
    for (FlyVerlan::pos outer : {FlyVerlan::pos::wall, FlyVerlan::pos::outside}) {
        HandFlyer f;
        auto volume = [&f](const char* name, float size, FlyVerlan::pos zone) {
            SceneObject* o = f.scene.createObject(name);
            auto* box = o->addComponent<BoxCollider>();
            box->size = Vec3(size);
            box->isTrigger = true;
            auto* t = o->addComponent<trigger>();
            t->FV = f.flyer;
            t->pos = zone;
        };
        volume("Inner", 10, FlyVerlan::pos::inside);
        volume("Outer", 20, outer);
        SceneObject* stranger = f.scene.createObject("Stranger");
        stranger->addComponent<SphereCollider>()->radius = 0.5f;
        stranger->addComponent<Rigidbody>()->useGravity = false;
        stranger->transform().setPosition(Vec3(50, 0, 0));
        auto at = [&f](Object* o, Vec3 p) {
            static_cast<SceneObject*>(o)->transform().setPosition(p);
            f.world.runFrames(3);
        };
        at(f.rig, Vec3(50, 0, 0));
        EXPECT_EQ(f.flyer->_pos, FlyVerlan::pos::inside);  // the start
        at(f.rig, Vec3(8, 0, 0));
        EXPECT_EQ(f.flyer->_pos, FlyVerlan::pos::wall);
        at(f.rig, Vec3(0, 0, 0));
        EXPECT_EQ(f.flyer->_pos, FlyVerlan::pos::inside);
        at(f.rig, Vec3(8, 0, 0));  // out of the inner volume, not of the outer one
        EXPECT_EQ(f.flyer->_pos, FlyVerlan::pos::wall);
        at(f.rig, Vec3(50, 0, 0));
        EXPECT_EQ(f.flyer->_pos, FlyVerlan::pos::outside);
        at(stranger, Vec3(0, 0, 0));  // an untagged collider changes nothing
        at(stranger, Vec3(50, 0, 0));
        EXPECT_EQ(f.flyer->_pos, FlyVerlan::pos::outside);
    }
}

}  // namespace
