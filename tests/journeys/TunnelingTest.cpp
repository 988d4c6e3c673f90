#include <gtest/gtest.h>

#include "JourneyRig.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "journeys/ToCenter.h"
#include "journeys/fly.h"
#include "journeys/tunneling.h"

namespace {

// The journey's pieces, built as a tunnel scene would hold them, with short times: 2 s of darkness,
// 3 s of lens, 1 s of white, 1 s before the figure, 1 s before its sound.
struct Journey : JourneyRig {
    AudioClip tunnelClip, meadowClip, voiceClip;
    Material sky, tube, figure, veil, white;
    fly* flyer = rig->addComponent<fly>();
    ToCenter* spring = rig->addComponent<ToCenter>();
    tunneling* journey = nullptr;

    SceneObject* object(const char* name, bool active = true) {
        SceneObject* o = scene.createObject(name);
        o->setActive(active);
        return o;
    }

    Journey(int sparks = 1) {
        for (AudioClip* c : {&tunnelClip, &meadowClip, &voiceClip})
            c->data.assign(44100, 0.0f);
        SceneObject* o = scene.createDormant("Journey");
        auto* j = o->addComponent<tunneling>();
        j->tunnel = &tunnelClip;
        j->meadow = &meadowClip;
        j->Rig = body;
        j->SKYBOX = &sky;
        j->Tunnel = &tube;
        j->OrlithM = &figure;
        j->PreTunnel = &veil;
        j->fly = flyer;
        j->Meadow = object("Meadow");
        j->Orlith = object("Orlith", false);
        j->stars = object("Stars");
        for (int i = 0; i < sparks; ++i)
            j->Sparks.push_back(&object("Spark")->transform());
        j->timeBeforeStart = 2.0f;
        j->timeWarpLoading = 3.0f;
        j->timeWaitWhite = 1.0f;
        j->TimeWaitOrlith = 1.0f;
        j->TimeWaitEndind = 1.0f;
        j->BlackLens = &object("BlackLens")->transform();
        j->Light = object("Light")->addComponent<Light>();
        SceneObject* sphere = object("LightSphere", false);
        j->LightSphere = sphere->addComponent<MeshRenderer>();
        j->LightSphere->setSharedMaterial(&white);
        auto* as = o->addComponent<AudioSource>();
        as->playOnAwake = false;
        j->AS = as;
        j->lightAround = object("LightAround", false);
        j->Exit = object("Exit", false);
        j->Tunnely = object("Tunnely");
        auto* burst = object("Burst")->addComponent<ParticleSystem>();
        burst->playOnAwake = false;
        j->PS = burst;
        auto* voice = object("OrlithVoice")->addComponent<AudioSource>();
        voice->playOnAwake = false;
        voice->clip = &voiceClip;
        j->OrlithAudio = voice;
        j->SUN = object("Sun");
        j->Sight = object("Sight", false);
        scene.makeLive(*o);
        journey = j;
    }

    void at(double t) { world.runUntil(t); }
    void cameraAt(float z) { rig->transform().setPosition(Vec3(0, 0, z)); }
    float sphereAlpha() { return journey->LightSphere->material()->getColor("_BaseColor").a; }
    float veilAlpha() const { return veil.getColor("_BaseColor").a; }
};

TEST(tunneling, TheWatcherFollowsTheCamerasZ) {
    const struct {
        float z;
        float sphere, veil;
        bool sound, sphereOn, meadow;
    } cases[] = {
        {-150, 1, 1, false, false, false},      {-50, 1, 1 - 0.03125f, false, false, false},
        {20, 1, 0, false, false, false},        {20.5f, 1, 0, true, false, false},
        {1010, 0.0625f, 0, true, false, false}, {1510, 0, 0, true, false, false},
        {2010, 0.0625f, 0, true, true, false},  {2510, 1, 0, true, true, false},
        {2510.5f, 1, 0, true, true, true},
    };
    for (const auto& c : cases) {
        Journey j;
        j.cameraAt(c.z);
        j.world.step();
        EXPECT_NEAR(j.sphereAlpha(), c.sphere, 1e-5f) << c.z;
        EXPECT_NEAR(j.veilAlpha(), c.veil, 1e-5f) << c.z;
        EXPECT_EQ(j.journey->inTunnelAudio, c.sound) << c.z;
        EXPECT_EQ(j.journey->AS->isPlaying(), c.sound) << c.z;
        EXPECT_EQ(j.journey->LightSphere->gameObject().activeSelf(), c.sphereOn) << c.z;
        EXPECT_EQ(j.journey->inMeadow, c.meadow) << c.z;
        EXPECT_EQ(j.journey->stars->activeSelf(), !c.meadow) << c.z;
        EXPECT_NEAR(j.journey->c, c.z / 100 + 1, 1e-4f) << c.z;
    }
}

TEST(tunneling, TheMeadowThresholdStopsTheBodyAndTheWatcher) {
    Journey j;
    j.cameraAt(2600);
    j.body->setVelocity(Vec3(0, 0, 3));
    j.body->setAngularVelocity(Vec3(0, 1, 0));
    j.world.step();
    EXPECT_TRUE(j.journey->inMeadow);
    EXPECT_EQ(j.body->velocity(), Vec3(0.0f));
    EXPECT_EQ(j.body->angularVelocity(), Vec3(0.0f));
    EXPECT_EQ(j.flyer->brake, 10.0f);
    EXPECT_EQ(j.flyer->MaxSpeed, 0.0f);
    j.cameraAt(-50);  // from now on the watcher sets nothing
    j.world.step();
    EXPECT_EQ(j.veilAlpha(), 0.0f);
}

TEST(tunneling, TheJourneyFromDarknessToTheSight) {
    Journey j;
    j.cameraAt(-120);
    j.at(1.0);
    EXPECT_EQ(j.sky.getFloat("_Exposure"), 0.0f);
    EXPECT_EQ(j.scene.settings.ambientIntensity, 0.0f);
    EXPECT_EQ(j.tube.getColor("_BaseColor"), Color(0, 0, 0, 1));
    EXPECT_EQ(j.tube.getColor("_EmissionColor"), Color(0, 0, 0, 1));
    EXPECT_FALSE(j.journey->Light->enabled());
    EXPECT_FALSE(j.journey->Meadow->activeSelf());
    EXPECT_EQ(j.journey->Tunnely->transform().localScale(), Vec3(0.0f));
    // Opening: tunnel 2-3 s, light 3-4 s, lens 4-7 s.
    j.at(2.5);
    EXPECT_TRUE(j.journey->Light->enabled());
    EXPECT_NEAR(j.journey->Tunnely->transform().localScale().x, 0.55f, 0.05f);
    j.at(3.5);
    EXPECT_NEAR(j.journey->Light->transform().localScale().x, 12.5f, 1.0f);
    j.at(5.5);
    EXPECT_NEAR(j.journey->BlackLens->localScale().x, 8.5f, 0.5f);
    EXPECT_FALSE(j.flyer->ready);
    j.at(7.2);
    EXPECT_TRUE(j.flyer->ready);
    EXPECT_NEAR(j.journey->BlackLens->localScale().x, 16.0f, 0.1f);
    EXPECT_EQ(j.flyer->brake, 1.0f);
    EXPECT_EQ(j.flyer->MaxSpeed, 4.0f);
    // The flight reaches the meadow at 8 s: white hold to 9 s, fade-in to 14 s.
    j.at(8.0);
    j.cameraAt(2600);
    j.at(8.1);
    EXPECT_EQ(j.flyer->brake, 1000000.0f);
    EXPECT_EQ(j.flyer->MaxSpeed, 0.0f);
    EXPECT_EQ(j.flyer->force, Vec3(0.0f));
    EXPECT_EQ(j.sphereAlpha(), 1.0f);
    EXPECT_TRUE(j.journey->AS->isPlaying());
    EXPECT_EQ(j.journey->AS->clip.get(), &j.meadowClip);
    EXPECT_FALSE(j.journey->Tunnely->activeSelf());
    EXPECT_FALSE(j.journey->Meadow->activeSelf());
    j.at(9.1);
    EXPECT_TRUE(Camera::main(j.world)->renderPostProcessing);
    EXPECT_TRUE(j.journey->Meadow->activeSelf());
    EXPECT_FALSE(j.journey->SUN->activeSelf());
    EXPECT_FALSE(j.journey->Light->gameObject().activeSelf());
    EXPECT_NEAR(j.sky.getFloat("_Exposure"), 6.0f, 0.2f);
    EXPECT_NEAR(j.scene.settings.ambientIntensity, 8.0f, 0.2f);
    EXPECT_TRUE(j.spring->enabled());
    j.at(14.2);
    EXPECT_NEAR(j.sky.getFloat("_Exposure"), 1.0f, 0.05f);
    EXPECT_NEAR(j.scene.settings.ambientIntensity, 3.0f, 0.05f);
    EXPECT_NEAR(j.sphereAlpha(), 0.0f, 0.01f);
    EXPECT_EQ(j.flyer->brake, 10.0f);
    EXPECT_EQ(j.flyer->MaxSpeed, 2.0f);
    EXPECT_FALSE(j.spring->enabled());
    EXPECT_TRUE(j.journey->lightAround->activeSelf());
    // The figure from 15 s over 15 s, 3 s more, 1 s, its sound at 34 s; the burst to 59 s, the white-in
    // to 69 s.
    j.at(15.2);
    EXPECT_TRUE(j.journey->Orlith->activeSelf());
    j.at(30.3);
    EXPECT_NEAR(j.figure.getColor("_BaseColor").a, 0.92f, 2e-3f);
    EXPECT_NEAR(j.journey->Sparks[0]->localScale().x, 2.0f, 0.05f);
    EXPECT_FALSE(j.journey->OrlithAudio->isPlaying());
    j.at(34.4);
    EXPECT_TRUE(j.journey->OrlithAudio->isPlaying());
    j.at(46.9);
    EXPECT_NEAR(j.journey->PS->startSpeed, 12.5f, 0.5f);
    EXPECT_NEAR(j.journey->PS->startSize, 50.0f, 2.0f);
    j.at(58.9);
    EXPECT_NEAR(j.scene.settings.ambientIntensity, 3.0f, 1e-4f);
    j.at(59.25);
    EXPECT_NEAR(j.scene.settings.ambientIntensity, 1.3f, 0.3f);
    j.at(68.9);
    EXPECT_FALSE(j.journey->Exit->activeSelf());
    j.at(69.5);
    EXPECT_TRUE(j.journey->Exit->activeSelf());
    EXPECT_TRUE(j.journey->Sight->activeSelf());
    EXPECT_NEAR(j.sky.getFloat("_Exposure"), 6.0f, 0.05f);
    EXPECT_NEAR(j.scene.settings.ambientIntensity, 6.0f, 0.05f);
    EXPECT_NEAR(j.sphereAlpha(), 1.0f, 1e-5f);
}

TEST(tunneling, ACameraPastTheMeadowBeforeTheFlightGoesStraightToTheWhite) {
    Journey j(0);  // and no sparks
    j.cameraAt(2600);
    j.at(6.9);
    EXPECT_TRUE(j.journey->inMeadow);
    EXPECT_FALSE(j.flyer->ready);
    EXPECT_EQ(j.flyer->brake, 10.0f);
    j.at(7.1);
    EXPECT_TRUE(j.flyer->ready);
    EXPECT_EQ(j.flyer->brake, 1000000.0f);
    j.at(30.3);  // the figure fades in without sparks
    EXPECT_NEAR(j.figure.getColor("_BaseColor").a, 0.92f, 2e-3f);
}

TEST(tunneling, AMissingReferenceIsNamedAndTheJourneyDoesNotRun) {
    Journey j;
    MemoryLogSink logged;
    j.world.log().addSink(&logged);
    SceneObject* o = j.scene.createDormant("Broken");
    o->addComponent<tunneling>()->fly = j.flyer;
    j.scene.makeLive(*o);
    j.at(9);
    EXPECT_EQ(
        logged.count("tunneling: the journey needs tunnel, meadow, Rig, SKYBOX, Tunnel, OrlithM, Meadow, "
                     "Orlith, stars, BlackLens, Light, LightSphere, AS, lightAround, Exit, Tunnely, PS, "
                     "PreTunnel, OrlithAudio, SUN, Sight set in the scene"),
        1);
    j.world.log().removeSink(&logged);
}

}  // namespace
