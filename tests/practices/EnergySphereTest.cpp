#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "OrbTemplate.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "practices/EnergySphere.h"

namespace {

using Phase = EnergySphere::phase;
constexpr float kHandRadius = 0.02f;

// Two hands on the x axis whose up axes face each other (left up = +x, right up = -x), each with a small
// sphere collider on the layer named after it and a line; the sphere is the orb with a collider at its
// root. Thresholds: far 0.6, middle 0.3, close 0.1.
struct SphereRig {
    explicit SphereRig(bool lines = true) : withLines(lines) {}
    bool withLines;
    PracticeWorld w;
    SceneObject* leftHand = hand("LeftHand", -90.0f);
    SceneObject* rightHand = hand("RightHand", 90.0f);
    SceneObject* panel = w.object("Panel");
    SceneObject* orbTemplate = makeSphereTemplate();
    EnergySphere* es = makeExercise();

    SceneObject* hand(const char* name, float roll) {
        SceneObject* h = w.object(name);
        h->setLayer(w.world.project().layerFromName(name));
        h->transform().setEulerAngles(Vec3(0, 0, roll));
        h->addComponent<SphereCollider>()->radius = kHandRadius;
        if (withLines) h->addComponent<LineRenderer>();
        return h;
    }
    SceneObject* makeSphereTemplate() {
        SceneObject* t = makeOrbTemplate(w);
        t->addComponent<SphereCollider>()->radius = 0.5f;
        return t;
    }
    EnergySphere* makeExercise() {
        auto* e = w.object("Exercise")->addComponent<EnergySphere>();
        e->left = leftHand->findComponent<SphereCollider>();
        e->right = rightHand->findComponent<SphereCollider>();
        e->SphereTemplate = orbTemplate;
        e->far = 0.6f;
        e->middle = 0.3f;
        e->close = 0.1f;
        e->info = panel->addComponent<Text>();
        e->dist = panel->addComponent<Slider>();
        e->_far = w.object("Far", panel)->addComponent<Image>();
        e->_middle = w.object("Middle", panel)->addComponent<Image>();
        e->AS = w.object("Sound")->addComponent<AudioSource>();
        return e;
    }
    // One frame with the hands placed so that each ray meets the other hand d ahead, at height 1.2.
    void frame(float d) {
        const float half = (d + kHandRadius) * 0.5f;
        leftHand->transform().setPosition(Vec3(-half, 1.2f, 0.4f));
        rightHand->transform().setPosition(Vec3(half, 1.2f, 0.4f));
        w.world.step();
    }
    int spheres() const { return countNamed(*w.scene, "sphere"); }
    // Into compress with a sphere held: spawn at 0.45, then press to 0.2.
    void toCompress() {
        frame(0.45f);
        frame(0.2f);
        ASSERT_EQ(es->_phase, Phase::compress);
    }
    // One counted press from finishcompress (or coherent): open past middle, start, press past close.
    void press() {
        frame(0.45f);
        frame(0.2f);
        frame(0.05f);
    }
};

struct Sphere : ::testing::Test, SphereRig {};

TEST_F(Sphere, OnlyADistanceStrictlyBetweenMiddleAndFarLeavesEmpty) {
    frame(0.45f);
    ASSERT_EQ(es->_phase, Phase::coherent);
    EXPECT_NEAR(es->d, 0.45f, 1e-4f);
    EXPECT_EQ(spheres(), 1);
    ASSERT_TRUE(es->CurrentSphere);
    EXPECT_EQ(es->CurrentSphere->layer(), w.world.project().layerFromName("sphere"));
    EXPECT_EQ(es->sphere.get(), es->CurrentSphere->findComponent<Collider>());
    EXPECT_NEAR(es->CurrentSphere->transform().position().x, 0.0f, 1e-5f);  // midway between the hands
    EXPECT_NEAR(es->CurrentSphere->transform().position().y, 1.2f, 1e-5f);

    // The same pose measures the same d: a threshold set to it holds the phase at empty.
    const struct {
        const char* what;
        bool asMiddle;
    } cases[] = {{"d exactly middle", true}, {"d exactly far", false}};
    for (const auto& c : cases) {
        SphereRig r;
        r.frame(0.45f);
        const float measured = r.es->d;
        (c.asMiddle ? r.es->middle : r.es->far) = measured;
        r.es->_phase = Phase::empty;
        r.frame(0.45f);
        EXPECT_EQ(r.es->d, measured) << c.what;
        EXPECT_EQ(r.es->_phase, Phase::empty) << c.what;
        EXPECT_EQ(r.spheres(), 1) << c.what;  // no second spawn, no release
    }
}

TEST_F(Sphere, APressToTwoTenthsAfterTwoStepsLightsTheSphereAQuarter) {
    es->step = 2;
    toCompress();
    frame(0.2f);  // in compress: the target volume is the press depth
    ASSERT_EQ(es->_phase, Phase::compress);
    EXPECT_NEAR(es->d, 0.2f, 1e-4f);
    EXPECT_NEAR(es->highlight, 2.5f, 1e-3f);
    EXPECT_NEAR(es->CurrentSphere->findComponent<orbController>()->multiplier, 0.45f, 1e-4f);
    EXPECT_NEAR(es->CurrentSphere->transform().localScale().x, 0.075f, 1e-4f);
    EXPECT_NEAR(es->ASvolume, 0.5f, 1e-3f);
    const std::string& text = es->info->text;
    EXPECT_EQ(text.substr(0, text.find("\nDIST:")), "PHASE: compress\nSTEP: 2\nSHINE: 25%");
    EXPECT_EQ(text.substr(text.find("DIST:")), "DIST:0.20");
    EXPECT_FLOAT_EQ(es->dist->value, es->d);
    EXPECT_EQ(es->_far->size, Vec2(140, 100));
    EXPECT_NEAR(es->_middle->size.x, 180.0f, 1e-3f);
    EXPECT_TRUE(w.logged.contains(formatFloat(es->highlight) + "/" + formatFloat(es->d) + " /0.1 /0.6"));
}

TEST_F(Sphere, TenPressesCountAndTheEleventhDrags) {
    frame(0.45f);
    for (int i = 1; i <= 10; ++i) {
        press();
        ASSERT_EQ(es->_phase, Phase::finishcompress) << "press " << i;
        ASSERT_EQ(es->step, i);
    }
    press();
    EXPECT_EQ(es->_phase, Phase::drag);
    EXPECT_EQ(es->step, 11);
    EXPECT_EQ(spheres(), 1);

    // In drag the sphere follows the hands, 0.2 of the way each frame; its look no longer changes.
    SceneObject* held = es->CurrentSphere.get();
    const float charge = held->findComponent<orbController>()->multiplier;
    const Vec3 scale = held->transform().localScale();
    leftHand->transform().setPosition(Vec3(-0.05f, 1.5f, 0.4f));
    rightHand->transform().setPosition(Vec3(0.05f, 1.5f, 0.4f));
    const float y0 = held->transform().position().y;
    w.world.step();
    EXPECT_NEAR(held->transform().position().y, y0 + (1.5f - y0) * 0.2f, 1e-5f);
    EXPECT_EQ(held->findComponent<orbController>()->multiplier, charge);
    EXPECT_EQ(held->transform().localScale(), scale);
    EXPECT_FLOAT_EQ(es->ASvolume, 0.1f);

    // Parting beyond far ends the drag; the next entry releases the sphere, the one after spawns anew.
    frame(0.8f);
    EXPECT_EQ(es->_phase, Phase::empty);
    frame(0.45f);
    EXPECT_EQ(es->_phase, Phase::coherent);
    EXPECT_FALSE(es->CurrentSphere);
    EXPECT_EQ(held->layer(), 2);
    EXPECT_EQ(es->sphere.get(), held->findComponent<Collider>());  // still names the released one
    EXPECT_EQ(es->step, 0);
    EXPECT_EQ(spheres(), 1);
    const Vec3 left = held->transform().position();
    press();  // counted against the released sphere, which stays where it is
    EXPECT_EQ(es->step, 1);
    EXPECT_EQ(held->transform().position(), left);
    frame(0.8f);
    frame(0.45f);
    EXPECT_EQ(spheres(), 2);
    EXPECT_TRUE(es->CurrentSphere);
}

TEST_F(Sphere, HighlightIsCappedAtEleven) {
    es->step = 12;
    toCompress();
    EXPECT_FLOAT_EQ(es->highlight, 11.0f);
    EXPECT_NEAR(es->CurrentSphere->findComponent<orbController>()->multiplier, 1.3f, 1e-5f);
    EXPECT_NEAR(es->CurrentSphere->transform().localScale().x, 0.33f, 1e-5f);
}

TEST_F(Sphere, RaysThatMissGiveInfinityWhiteLinesAndFallBackToEmpty) {
    toCompress();
    es->AS->volume = 0.3f;
    // Both hands turned palm-up: the rays go up and meet nothing.
    leftHand->transform().setEulerAngles(Vec3(0));
    rightHand->transform().setEulerAngles(Vec3(0));
    frame(0.2f);
    EXPECT_TRUE(std::isinf(es->d));
    EXPECT_EQ(es->_phase, Phase::coherent);
    EXPECT_EQ(es->info->text.substr(es->info->text.find("DIST:")), "DIST:Infinity");
    for (SceneObject* h : {leftHand, rightHand}) {
        auto* line = h->findComponent<LineRenderer>();
        ASSERT_EQ(line->positionCount(), 2);
        EXPECT_EQ(line->getPosition(0), h->transform().position());
        EXPECT_NEAR(glm::distance(line->getPosition(0), line->getPosition(1)), 1000.0f, 1e-2f);
        EXPECT_EQ(line->material()->color(), EnergySphere::kMissColor);
    }
    EXPECT_TRUE(std::isfinite(es->AS->volume));
    frame(0.2f);
    EXPECT_EQ(es->_phase, Phase::empty);
    EXPECT_TRUE(std::isfinite(es->AS->volume));
    frame(0.2f);
    EXPECT_FLOAT_EQ(es->ASvolume, 0.0f);
    EXPECT_TRUE(std::isfinite(es->AS->volume));
}

TEST_F(Sphere, HitLinesAreYellowAndTheSoundFollowsThePhase) {
    es->AS->volume = 0.5f;
    frame(0.45f);  // spawn: volume to 0 at once, then towards the target 0 (set in empty)
    EXPECT_FLOAT_EQ(es->AS->volume, 0.0f);
    auto* line = leftHand->findComponent<LineRenderer>();
    EXPECT_EQ(line->material()->color(), EnergySphere::kHitColor);
    EXPECT_NEAR(line->getPosition(1).x - line->getPosition(0).x, es->d, 1e-5f);
    frame(0.45f);  // coherent: target 0.1
    EXPECT_FLOAT_EQ(es->ASvolume, 0.1f);
    EXPECT_NEAR(es->AS->volume, 0.1f * 0.025f, 1e-7f);
}

TEST(SphereSetUp, MissingPiecesAreReportedAndNothingRuns) {
    SphereRig r(false);
    r.frame(0.45f);
    EXPECT_TRUE(r.w.logged.contains("EnergySphere: the hand 'LeftHand' has no LineRenderer"));
    EXPECT_EQ(r.es->_phase, Phase::empty);
    EXPECT_EQ(r.spheres(), 0);
}

}  // namespace
