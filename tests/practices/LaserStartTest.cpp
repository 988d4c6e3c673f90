/*
 * Follows the hands' beams from a single Fire call to the opening of the portal. Fire(true) makes
 * a beam under the hand; from its first frame the beam casts a ray, places its line and hit
 * effect, and on the ceiling moves PortalManager::_volume. Fire(false) releases the beam to fade.
 * The fixtures switch the manager off and call Fire themselves, while the portal tests leave it on
 * to drive both hands. The value is static, so both beams add to the same one.
 */
#include <gtest/gtest.h>

#include "PortalRig.h"
#include "engine/render/DissolvingBeam.h"

namespace {

// Searches the whole scene and not just the hands, because a beam that has been switched off no
// longer has a parent.
int beams(const Scene& scene) {
    int n = 0;
    for (const auto& o : scene.objects())
        if (o->isLive() && o->alive() && o->name() == "Beam") ++n;
    return n;
}

struct Beams : ::testing::Test, PortalRig {
    // The spawners alone: the controller would switch them every frame.
    Beams() { manager->setEnabled(false); }
    // These particles belong to the hand, not to the beam. Tests start them by hand to see whether
    // a beam stops them.
    ParticleSystem& spawnerParticles() const { return *obj("LeftHand")->getComponent<ParticleSystem>(); }
};

TEST_F(Beams, FireActsOnlyOnAChangeOfState) {
    // Switched on by hand, so that a Fire(false) that did act would show by turning them off.
    obj("LeftHand/RayParticles")->setActive(true);
    left->Fire(false);
    EXPECT_EQ(left->instance(), nullptr);
    EXPECT_TRUE(active("LeftHand/RayParticles")) << "an off spawner switched off again leaves its rays alone";

    left->Fire(true);
    // The beam exists as soon as Fire returns; its set-up waits for the next frame.
    SceneObject* beam = left->instance();
    ASSERT_NE(beam, nullptr);
    // The hand is the parent, while the fire point only supplies the starting position.
    EXPECT_EQ(beam->transform().parent(), &obj("LeftHand")->transform());
    const Transform& fire = obj("LeftHand/FirePoint")->transform();
    EXPECT_LT(glm::distance(beam->transform().position(), fire.position()), 1e-5f);
    EXPECT_LT(glm::distance(beam->transform().forward(), Vec3(0, 1, 0)), 1e-5f);
    frames(1);
    left->Fire(true);
    frames(1);
    EXPECT_EQ(left->instance(), beam);
    EXPECT_EQ(beams(*scene), 1);
    EXPECT_TRUE(left->fire);

    // The beam follows the hand.
    obj("LeftHand")->transform().setPosition(Vec3(1, 1, 1));
    // The fire point lies 0.1 above the hand, and as a child the beam moves along without a frame
    // being run.
    EXPECT_LT(glm::distance(beam->transform().position(), Vec3(1, 1.1f, 1)), 1e-5f);
}

TEST_F(Beams, ASwitchedOffBeamFadesAndGoesOneSecondLater) {
    left->Fire(true);
    frames(2);
    SceneObject* beam = left->instance();
    auto* line = beam->getComponent<LineRenderer>();
    auto* sparks = beam->getComponent<ParticleSystem>();
    // Both must be running here, or the checks after Fire(false) would prove nothing.
    ASSERT_TRUE(line->enabled());
    ASSERT_TRUE(sparks->isPlaying());

    left->Fire(false);
    EXPECT_FALSE(line->enabled());
    EXPECT_FALSE(sparks->isPlaying());
    EXPECT_EQ(beam->transform().parent(), nullptr) << "the dissolving beam leaves the hand";
    EXPECT_FALSE(active("LeftHand/RayParticles"));
    // 0.95 s and then 1.05 s after the switch-off enclose the one-second limit.
    seconds(0.95);
    EXPECT_EQ(beams(*scene), 1);
    seconds(0.1);
    EXPECT_EQ(beams(*scene), 0);
}

TEST_F(Beams, SwitchingOnWithinASecondDestroysTheFadingBeamAtOnce) {
    left->Fire(true);
    frames(2);
    // This Ref turns false once the object is destroyed, so it can still be tested when a plain
    // pointer would dangle.
    Ref<SceneObject> old = left->instance();
    left->Fire(false);
    seconds(0.5);
    left->Fire(true);
    // The old beam lives until the frame ends, so its address cannot have been reused for the new
    // one.
    EXPECT_NE(left->instance(), old.get());
    frames(1);
    EXPECT_FALSE(old) << "gone at the end of the frame";
    EXPECT_EQ(beams(*scene), 1);
    const Transform& fire = obj("LeftHand/FirePoint")->transform();
    EXPECT_LT(glm::distance(left->instance()->transform().position(), fire.position()), 1e-5f);
}

TEST_F(Beams, DisablePrepareBeforeTheSetUpStopsNoParticles) {
    spawnerParticles().play();
    left->Fire(true);
    SceneObject* beam = left->instance();
    auto* laser = beam->getComponent<Tarq_Laser>();
    // At this point the call reaches only the line. After one frame, as in the next test, it stops
    // the particles as well.
    laser->DisablePrepare();  // before its first frame
    EXPECT_FALSE(beam->getComponent<LineRenderer>()->enabled());
    EXPECT_TRUE(beam->getComponent<ParticleSystem>()->isPlaying());
    EXPECT_TRUE(spawnerParticles().isPlaying());
    // A beam's first frame normally turns its line on, so these frames also show that the early
    // call outlasts the set-up.
    frames(3);
    // From then on the beam only keeps the spawner's particles stopped; its line stays off.
    EXPECT_FALSE(beam->getComponent<LineRenderer>()->enabled());
    EXPECT_FALSE(spawnerParticles().isPlaying());
    EXPECT_TRUE(beam->getComponent<ParticleSystem>()->isPlaying());
}

TEST_F(Beams, DisablePrepareAfterTheSetUpStopsTheBeamsParticlesAndTheSpawners) {
    left->Fire(true);
    frames(1);
    // Started after the frame, since a beam that hits nothing stops the spawner's particles itself
    // and would hide the effect of the call.
    spawnerParticles().play();
    SceneObject* beam = left->instance();
    beam->getComponent<Tarq_Laser>()->DisablePrepare();
    EXPECT_FALSE(beam->getComponent<ParticleSystem>()->isPlaying());
    EXPECT_FALSE(obj("Hit")->getComponent<ParticleSystem>()->isPlaying());
    EXPECT_FALSE(spawnerParticles().isPlaying());
}

TEST_F(Beams, ARayThatMissesRunsItsFullLengthAndStretchesTheTexturesFromTheNextFrame) {
    spawnerParticles().play();
    left->Fire(true);
    frames(1);
    SceneObject* beam = left->instance();
    auto* line = beam->getComponent<LineRenderer>();
    EXPECT_TRUE(line->enabled()) << "a line that starts off shows from the first frame";
    Material* m = line->material();
    EXPECT_EQ(m->getTextureScale("_MainTex"), Vec2(1, 1));
    EXPECT_EQ(m->getTextureScale("_Noise"), Vec2(1, 1));

    const Vec3 from = beam->transform().position();
    // Without a hit the ray ends 20 units up. The hit effect is moved to that very point, with no
    // gap, but does not play.
    const Vec3 end = from + Vec3(0, 20, 0);
    EXPECT_LT(glm::distance(line->getPosition(0), from), 1e-5f);
    EXPECT_LT(glm::distance(line->getPosition(1), end), 1e-4f);
    EXPECT_LT(glm::distance(obj("Hit")->transform().position(), end), 1e-4f);
    EXPECT_FALSE(obj("Hit")->getComponent<ParticleSystem>()->isPlaying());
    EXPECT_FALSE(spawnerParticles().isPlaying());
    EXPECT_EQ(PortalManager::_volume, 0.0f);

    frames(1);
    // The textures repeat by length, 2 per unit for _MainTex and 0.5 for _Noise: 20 units give 40
    // and 10. The first frame still showed 1.
    EXPECT_NEAR(m->getTextureScale("_MainTex").x, 40.0f, 1e-4f);
    EXPECT_EQ(m->getTextureScale("_MainTex").y, 1.0f);
    EXPECT_NEAR(m->getTextureScale("_Noise").x, 10.0f, 1e-4f);
    EXPECT_EQ(m->getTextureScale("_Noise").y, 1.0f);
    EXPECT_EQ(beam->transform().localScale(), Vec3(1)) << "only the ceiling shrinks the beam";
}

}  // namespace

namespace {

// The same rig with a room around it: the ceiling's underside is at height 3, and the shelf's at
// 2.
struct RoomBeams : ::testing::Test, PortalRig {
    RoomBeams() : PortalRig(kRoom) { manager->setEnabled(false); }
    ParticleSystem& spawnerParticles() const { return *obj("LeftHand")->getComponent<ParticleSystem>(); }
    // Switches the left spawner on and runs the beam's set-up; the beam.
    Tarq_Laser& leftBeam() {
        left->Fire(true);
        frames(1);
        // The set-up frame casts its ray too, so the value and the log start again here and tests
        // count only the frames they run themselves.
        PortalManager::_volume = 0.0f;
        w.logged.clear();
        return *left->instance()->getComponent<Tarq_Laser>();
    }
};

TEST_F(RoomBeams, ABeamOnTheCeilingMovesTheValueByOneThousandthAFrame) {
    Tarq_Laser& beam = leftBeam();
    frames(30);
    EXPECT_NEAR(PortalManager::_volume, 0.030f, 1e-6f);
    EXPECT_EQ(w.logged.count("Ceiling"), 30);
    EXPECT_EQ(beam.transform().localScale(), Vec3(0.1f));
    // On the ceiling the spawner's particles run; a miss or a hit on another object stops them.
    EXPECT_TRUE(spawnerParticles().isPlaying());
    EXPECT_TRUE(beam.getComponent<ParticleSystem>()->isPlaying());
    EXPECT_TRUE(obj("Hit")->getComponent<ParticleSystem>()->isPlaying());

    // The line ends on the ceiling's underside; the hit effect stands off it, facing down its normal.
    const Vec3 from = beam.transform().position();
    auto* line = beam.getComponent<LineRenderer>();
    EXPECT_LT(glm::distance(line->getPosition(1), Vec3(from.x, 3.0f, from.z)), 1e-4f);
    const Transform& hit = obj("Hit")->transform();
    // The effect stands 0.05 off the surface: 3.0 - 0.05 = 2.95.
    EXPECT_LT(glm::distance(hit.position(), Vec3(from.x, 2.95f, from.z)), 1e-4f);
    EXPECT_LT(glm::distance(hit.forward(), Vec3(0, -1, 0)), 1e-4f);
    EXPECT_NEAR(line->material()->getTextureScale("_MainTex").x, 2.0f * (3.0f - from.y), 1e-4f);
    EXPECT_NEAR(line->material()->getTextureScale("_Noise").x, 0.5f * (3.0f - from.y), 1e-4f);

    // The flag reverses the direction: 30 steps up and 10 down leave 0.020, while the log line
    // still comes once a frame.
    PortalManager::readyToClose = true;
    frames(10);
    EXPECT_NEAR(PortalManager::_volume, 0.020f, 1e-6f);
    EXPECT_EQ(w.logged.count("Ceiling"), 40);
}

TEST_F(RoomBeams, AHitOnAnotherObjectStopsTheSpawnerButLeavesTheValue) {
    Tarq_Laser& beam = leftBeam();
    // The effect now takes the beam's upward direction in place of the surface normal, which would
    // point down.
    beam.useLaserRotation = true;
    frames(2);
    obj("LeftHand")->transform().setPosition(Vec3(2, 1.2f, 0.3f));  // under the shelf
    frames(1);
    // Two frames on the ceiling gave 0.002; the frame under the shelf adds nothing.
    EXPECT_NEAR(PortalManager::_volume, 0.002f, 1e-6f);
    EXPECT_EQ(w.logged.count("Ceiling"), 2);
    EXPECT_FALSE(spawnerParticles().isPlaying());
    EXPECT_TRUE(beam.getComponent<ParticleSystem>()->isPlaying()) << "started on the ceiling, still playing";
    auto* line = beam.getComponent<LineRenderer>();
    EXPECT_LT(glm::distance(line->getPosition(1), Vec3(2, 2.0f, 0.3f)), 1e-4f);
    const Transform& hit = obj("Hit")->transform();
    EXPECT_LT(glm::distance(hit.position(), Vec3(2, 1.95f, 0.3f)), 1e-4f);
    EXPECT_LT(glm::distance(hit.forward(), Vec3(0, 1, 0)), 1e-4f) << "the beam's own rotation";
}

TEST_F(RoomBeams, TheChakraLaserSeesOnlyTheChakraLayer) {
    for (bool chakra : {false, true}) {
        Tarq_Laser& beam = leftBeam();
        beam.ChakraLaser = chakra;
        frames(1);
        const float end = beam.getComponent<LineRenderer>()->getPosition(1).y;
        // The ordinary beam passes the object at height 2 and reaches the ceiling, while the
        // chakra beam stops at 2 and so never logs the ceiling.
        EXPECT_NEAR(end, chakra ? 2.0f : 3.0f, 1e-4f) << chakra;
        EXPECT_EQ(w.logged.count("Ceiling"), chakra ? 0 : 1) << chakra;
        left->Fire(false);
        frames(1);
    }
}

TEST(PortalOpening, OneBeamNeeds1001FramesAndTwoBeamsHalfAsMany) {
    for (int beams : {1, 2}) {
        PortalRig r(kRoom);
        if (beams == 1) r.obj("RightHand")->transform().setRotation(Quat(1, 0, 0, 0));  // along +z: no wall
        int frames = 0;
        // The limit of 2,000 frames ends the loop if the portal never opens.
        while (!PortalManager::portal_opened && frames < 2000) {
            r.frames(1);
            ++frames;
        }
        // The controller sees the beams' additions of the frame before.
        EXPECT_EQ(r.w.logged.count("Ceiling"), beams == 1 ? 1001 : 1002) << beams;
        EXPECT_EQ(r.w.logged.count("PortalOpened"), 1) << beams;
        r.frames(200);
        EXPECT_EQ(r.w.logged.count("PortalOpened"), 1) << beams;
    }
    float v = 0.0f;
    for (int i = 0; i < 1000; ++i)
        v += 0.001f;
    EXPECT_LT(v, 1.0f) << "1,000 steps of 0.001 stay below 1 in single precision";
}

}  // namespace

namespace {

TEST(BeamContent, MissingPiecesAreReportedAndTheRestWorks) {
    const struct {
        const char *from, *message;
        bool beam;
    } cases[] = {
        {R"("FirePoint": { "ref": "leftFire" }, )",
         "LeftHand: LaserStart.FirePoint is not set; no beam is made", false},
        {R"("HitEffect": { "ref": "hit" }, )", "LeftHand/Beam: Tarq_Laser.HitEffect is not set", true},
    };
    for (const auto& c : cases) {
        std::string text = kPortalRig;
        const size_t at = text.find(c.from);
        // Stops the case if the rig's text has changed, since erase with npos would throw.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.erase(at, std::string(c.from).size());
        // Places the room's objects at the end of the list that closes just before the templates.
        text.insert(text.find("\n  ],\n  \"templates\""), kRoom);
        PracticeWorld w;
        Scene& scene =
            w.world.scenes().setActiveScene(SceneLoader(w.world).loadText(text, "scenes/rig.json"));
        w.world.runFrames(11);
        EXPECT_TRUE(w.logged.contains(c.message)) << c.message;
        auto* left = scene.find("LeftHand")->getComponent<LaserStart>();
        // The spawner records its state as on even when it could make no beam.
        EXPECT_TRUE(left->fire) << c.message;
        EXPECT_EQ(left->instance() != nullptr, c.beam) << c.message;
        // The right beam opens the portal either way; the left one adds when it is there.
        EXPECT_NEAR(PortalManager::_volume, c.beam ? 0.02f : 0.01f, 1e-5f) << c.message;
    }
}

}  // namespace
