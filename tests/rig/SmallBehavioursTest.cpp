#include <gtest/gtest.h>

#include <cmath>

#include "RigWorld.h"
#include "engine/assets/SceneLoader.h"
#include "engine/audio/Microphone.h"
#include "engine/audio/SimulatedCapture.h"
#include "engine/core/Transform.h"
#include "engine/math/Euler.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/CanvasGroup.h"
#include "rig/AlignManaken.h"
#include "rig/Follow.h"
#include "rig/HoldY.h"
#include "rig/LookAtTarget.h"
#include "rig/LookForward.h"
#include "rig/MicInput.h"
#include "rig/RandomAppaance.h"
#include "rig/Rotate.h"
#include "rig/Rotatory.h"
#include "rig/SetPos.h"
#include "rig/SkyboxRotator.h"
#include "rig/VRFollower.h"
#include "rig/faceto.h"

namespace {

void expectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Euler angles compared as directions, so 0 and 360 agree.
void expectAngles(Vec3 euler, Vec3 expected) {
    const Quat a = fromEuler(euler), b = fromEuler(expected);
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << euler.x << " " << euler.y << " " << euler.z;
}

struct Behaviours : ::testing::Test {
    RigWorld w;

    SceneObject* at(const char* name, Vec3 position) {
        SceneObject* o = w.object(name);
        o->transform().setPosition(position);
        return o;
    }
};

TEST_F(Behaviours, FacetoTurnsTowardTheMainCameraAboutTheVerticalOnly) {
    SceneObject* head = at("Main Camera", Vec3(3, 5, 0));
    head->setTag("MainCamera");
    head->addComponent<Camera>();
    SceneObject* sign = at("Sign", Vec3(0, 1, 0));
    auto* face = sign->addComponent<faceto>();
    face->target = &sign->transform();  // the scene's value is replaced by the camera
    w.frames(1);
    EXPECT_EQ(face->target.get(), &head->transform());
    expectNear(sign->transform().forward(), Vec3(1, 0, 0));
}

// The goal's height is kept from 1.5 to 1000; the smoothing reaches it without passing it.
TEST_F(Behaviours, FollowClampsTheGoalHeightAndNeverOvershoots) {
    struct Case {
        float targetHeight, goalHeight;
    };
    for (Case c : {Case{0.2f, 1.5f}, Case{5000.0f, 1000.0f}, Case{3.0f, 3.0f}}) {
        RigWorld world;
        SceneObject* target = world.object("Target");
        target->transform().setPosition(Vec3(2, c.targetHeight, 1));
        target->transform().setEulerAngles(Vec3(0, 90, 0));
        SceneObject* panel = world.object("Panel");
        panel->addComponent<Follow>()->target = &target->transform();
        float previousX = 0.0f;
        for (int i = 0; i < 160; ++i) {
            world.frames(1);
            const float x = panel->transform().position().x;
            EXPECT_GE(x, previousX);
            EXPECT_LE(x, 2.0f + 1e-5f);
            previousX = x;
        }
        expectNear(panel->transform().position(), Vec3(2, c.goalHeight, 1), 1e-2f);
        expectAngles(panel->transform().eulerAngles(), Vec3(0, 90, 0));
    }
}

TEST_F(Behaviours, FollowWithoutATargetSaysSoOnceAndStaysPut) {
    SceneObject* panel = at("Panel", Vec3(1, 2, 3));
    panel->addComponent<Follow>();
    w.frames(10);
    EXPECT_EQ(w.logged.count("Target not assigned."), 1);
    expectNear(panel->transform().position(), Vec3(1, 2, 3), 0.0f);
}

TEST_F(Behaviours, LevellersRemovePitchAndRollAndKeepTheYaw) {
    SceneObject* upright = w.object("Upright");
    upright->transform().setEulerAngles(Vec3(30, 40, 50));
    upright->addComponent<LookForward>();
    SceneObject* held = at("Held", Vec3(4, 5, 6));
    auto* hold = held->addComponent<HoldY>();
    hold->speed = 2.0f;
    w.frames(1);
    expectNear(held->transform().position(), Vec3(0.0f), 0.0f);  // placed at the origin before it ran
    expectAngles(upright->transform().eulerAngles(), Vec3(0, upright->transform().eulerAngles().y, 0));
    EXPECT_NEAR(upright->transform().eulerAngles().y, 40.0f, 1e-3f);

    held->transform().setEulerAngles(Vec3(40, 60, 0));
    w.frames(1);  // an eighth of the way at 2 per second and 1/16 s frames
    const Vec3 e = held->transform().eulerAngles();
    EXPECT_NEAR(e.x, 35.0f, 0.5f);
    EXPECT_NEAR(e.y, 60.0f, 1.0f);
    w.frames(64);
    expectAngles(held->transform().eulerAngles(), Vec3(0, 60, 0));
}

TEST_F(Behaviours, SpinnersAdvanceTheirAxesByTheSpeedEachFrame) {
    auto* rotate = w.object("Rotate")->addComponent<Rotate>();
    rotate->x = rotate->z = true;
    rotate->speed = 2.0f;
    auto* rotatory = w.object("Rotatory")->addComponent<Rotatory>();
    rotatory->speed = 1.0f;
    w.frames(3);
    expectAngles(rotate->transform().localEulerAngles(), Vec3(6, 0, 6));
    w.frames(13);  // 16 frames: 16 degrees whatever the frame time
    expectAngles(rotatory->transform().localEulerAngles(), Vec3(16, 16, 0));
}

TEST_F(Behaviours, RandomAppaanceGivesAYawFrom0To359) {
    float lowest = 360.0f, highest = 0.0f;
    for (int i = 0; i < 2000; ++i) {
        SceneObject* o = w.object("Rock");
        o->transform().setEulerAngles(Vec3(20, 0, 10));
        o->addComponent<RandomAppaance>();
    }
    w.frames(1);
    for (SceneObject* o : w.scene->rootObjects()) {
        const Vec3 e = o->transform().localEulerAngles();
        EXPECT_NEAR(e.x, 0.0f, 1e-3f);
        EXPECT_NEAR(e.z, 0.0f, 1e-3f);
        lowest = std::min(lowest, e.y);
        highest = std::max(highest, e.y);
    }
    EXPECT_LE(highest, 359.0f + 1e-3f);
    EXPECT_GT(highest, 350.0f);
    EXPECT_LT(lowest, 10.0f);
}

struct Panel : Behaviours {
    SceneObject* target = at("Target", Vec3(1, 0, 0));
    SceneObject* panel = w.object("Panel");
    CanvasGroup* group = panel->addComponent<CanvasGroup>();
    VRFollower* follower = panel->addComponent<VRFollower>();

    Panel() { follower->T = &target->transform(); }
};

// Each frame a fraction `smooth` of what is left: 0.1 m, then 0.09 m, ...
TEST_F(Panel, VRFollowerCoversAFractionOfTheWayLeftEachFrame) {
    follower->smooth = 0.1f;
    float covered = 0.0f;
    for (float step : {0.1f, 0.09f, 0.081f}) {
        w.frames(1);
        const float x = panel->transform().position().x;
        EXPECT_NEAR(x - covered, step, 1e-5f);
        covered = x;
    }
}

TEST_F(Panel, VRFollowerStartsFromTheOriginAndNeverMovesAtSmoothZero) {
    target->transform().setPosition(Vec3(0, 2, 4));
    panel->transform().setPosition(Vec3(5, 5, 5));
    follower->smooth = 0.25f;
    w.frames(1);  // previousPos left at zero: a quarter of the way from the origin
    expectNear(panel->transform().position(), Vec3(0, 0.5f, 1));

    RigWorld still;
    SceneObject* t2 = still.object("Target");
    t2->transform().setPosition(Vec3(1, 0, 0));
    SceneObject* p2 = still.object("Panel");
    p2->transform().setPosition(Vec3(0, 0, 0));
    auto* f2 = p2->addComponent<VRFollower>();
    f2->T = &t2->transform();
    still.frames(20);
    expectNear(p2->transform().position(), Vec3(0.0f), 0.0f);
    EXPECT_FALSE(std::isnan(p2->transform().rotation().w));
}

TEST_F(Panel, VRFollowerFadesOutOverTheSixteenthSecond) {
    follower->smooth = 0.5f;
    w.world.runUntil(15.5);
    EXPECT_NEAR(follower->time, 15.5f, 1e-3f);
    EXPECT_NEAR(group->alpha, 16.0f - follower->time, 1e-5f);
    EXPECT_NEAR(group->alpha, 0.5f, 0.07f);
    w.world.runUntil(17.0);
    EXPECT_LT(group->alpha, 0.0f);
}

TEST_F(Behaviours, CopiersTakeTheirTargetsPlace) {
    SceneObject* mannequin = at("Mannequin", Vec3(2, 0, 3));
    mannequin->transform().setEulerAngles(Vec3(30, 70, 20));
    auto* align = w.object("Body")->addComponent<AlignManaken>();
    align->T = &mannequin->transform();
    SceneObject* hand = at("Hand", Vec3(0, 1, 0));
    auto* copy = w.object("Copy")->addComponent<SetPos>();
    copy->target = &hand->transform();
    w.frames(1);
    expectNear(align->transform().position(), Vec3(2, 0, 3));
    expectAngles(align->transform().eulerAngles(), Vec3(0, 70, 0));
    hand->transform().setPosition(Vec3(4, 1, 2));
    mannequin->transform().setPosition(Vec3(9, 9, 9));  // aligned once only
    w.frames(1);
    expectNear(copy->transform().position(), Vec3(4, 1, 2));
    expectNear(align->transform().position(), Vec3(2, 0, 3));
}

// Its two transforms are private scene fields: set as a scene file sets them.
TEST_F(Behaviours, LookAtTargetTurnsItsBackToTheTarget) {
    Scene& scene = w.world.scenes().setActiveScene(SceneLoader(w.world).loadText(R"({ "objects": [
        { "id": "turned", "name": "Turned", "position": [1, 2, 3], "rotation": [10, 20, 30] },
        { "id": "target", "name": "Target", "position": [1, 2, 8] },
        { "name": "Rig", "components": [
          { "type": "LookAtTarget", "_toRotate": { "ref": "turned" }, "_target": { "ref": "target" } } ] } ] })",
                                                                                 "scenes/look.json"));
    w.frames(1);
    expectNear(scene.find("Turned")->transform().forward(), Vec3(0, 0, -1));
}

TEST_F(Behaviours, SkyboxRotatorTurnsTheSkyThirtyDegreesAMinute) {
    Material sky;
    sky.setFloat("_Rotation", 350.0f);
    w.scene->settings.skybox = &sky;
    w.object("Sky")->addComponent<SkyboxRotator>();
    w.world.runUntil(60.0);
    EXPECT_NEAR(sky.getFloat("_Rotation"), 380.0f, 0.05f);  // not wrapped
}

// The meter hears the loudest square of its window; before 129 samples are in, nothing.
TEST_F(Behaviours, MicInputReportsTheLoudestSquareOnceAWindowIsRecorded) {
    auto* capture = dynamic_cast<SimulatedCapture*>(&w.world.service<Microphone>()->backend());
    ASSERT_NE(capture, nullptr);
    AudioClip tone;
    tone.frequency = 44100;
    tone.data.assign(44100, 0.5f);
    ASSERT_TRUE(capture->play(SimulatedCapture::kDefaultDevice, tone, 0.0));
    auto* meter = w.object("Meter")->addComponent<MicInput>();
    EXPECT_EQ(w.logged.count("_device" + std::string(SimulatedCapture::kDefaultDevice)), 1);
    EXPECT_EQ(meter->l, 0.0f);  // nothing recorded yet
    w.frames(1);
    EXPECT_GT(w.world.service<Microphone>()->getPosition(SimulatedCapture::kDefaultDevice), 129);
    EXPECT_NEAR(meter->l, 0.25f, 1e-3f);
    EXPECT_EQ(MicInput::MicLoudness, meter->l);
    meter->setEnabled(false);
    EXPECT_FALSE(w.world.service<Microphone>()->isRecording(SimulatedCapture::kDefaultDevice));
}

// A window longer than what one frame records: silent until the recording holds window + 1 samples.
TEST_F(Behaviours, MicInputStaysSilentUntilAWholeWindowIsIn) {
    auto* capture = dynamic_cast<SimulatedCapture*>(&w.world.service<Microphone>()->backend());
    ASSERT_NE(capture, nullptr);
    AudioClip tone;
    tone.frequency = 44100;
    tone.data.assign(44100, -0.5f);
    ASSERT_TRUE(capture->play(SimulatedCapture::kDefaultDevice, tone, 0.0));
    Scene& scene = w.world.scenes().setActiveScene(SceneLoader(w.world).loadText(
        R"({ "objects": [ { "name": "Meter", "components": [ { "type": "MicInput", "_sampleWindow": 5000 } ] } ] })",
        "scenes/meter.json"));
    auto* meter = scene.find("Meter")->getComponent<MicInput>();
    w.frames(1);  // 2756 samples at 16 frames a second
    EXPECT_EQ(meter->l, 0.0f);
    w.frames(1);
    EXPECT_NEAR(meter->l, 0.25f, 1e-3f);
}

}  // namespace
