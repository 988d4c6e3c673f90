/*
 * Checks how an orb's charge becomes the colour of its particles, the opacity of one mesh and the
 * colour of another, and how the charge fades. The fixture instantiates the orb from a template in
 * a new world for each of its tests, which write the controller's fields, run frames and read the
 * scene. The last test builds a bare orb without the meshes.
 */
#include <gtest/gtest.h>

#include "OrbTemplate.h"

namespace {

struct Orb : ::testing::Test {
    PracticeWorld w;
    SceneObject* orb = w.world.reflection()->instantiate(*makeOrbTemplate(w), nullptr);
    orbController* look = orb->getComponent<orbController>();
};

TEST_F(Orb, LookFollowsTheCharge) {
    // Particles take the charge limited to 0..1, opacity is a quarter of the raw charge, and the
    // core's blue is half of it, not below 0. So 2.0 gives full particle colour, opacity 0.5 and
    // blue 1, while -0.3 gives opacity -0.075.
    const struct {
        float charge;
        float particle;  // share of targetColor the particles are born with
        float opacity;
        Color core;
    } cases[] = {
        {0.0f, 0.0f, 0.0f, Color(0, 0, 0, 0)},
        {1.0f, 1.0f, 0.25f, Color(0, 0, 0.5f, 0.025f)},
        {2.0f, 1.0f, 0.5f, Color(0, 0, 1, 0.05f)},
        {-0.3f, 0.0f, -0.075f, Color(0, 0, 0, 0)},
    };
    look->targetColor = Color(0.2f, 0.4f, 1.0f, 0.8f);
    for (const auto& c : cases) {
        look->multiplier = c.charge;
        w.world.step();
        for (const char* name : {"Orb", "Orb/Sparks"})
            EXPECT_EQ(w.scene->find(name)->getComponent<ParticleSystem>()->startColor,
                      look->targetColor * c.particle)
                << name << " at " << c.charge;
        EXPECT_FLOAT_EQ(look->MR->material()->getFloat("_Opacity"), c.opacity) << c.charge;
        const Color core = look->MR2->material()->color();
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(core[i], c.core[i], 1e-6f) << c.charge;
        EXPECT_FLOAT_EQ(look->multiplier, c.charge);  // stored as written
    }
    // An inactive child's particles are left alone; the template's materials are untouched.
    EXPECT_EQ(w.scene->find("Orb/Hidden")->findComponent<ParticleSystem>()->startColor, Color(1));
    EXPECT_FALSE(w.scene->templates()
                     .front()
                     ->transform()
                     .find("Glow")
                     ->gameObject()
                     .findComponent<MeshRenderer>()
                     ->sharedMaterial()
                     ->hasFloat("_Opacity"));
}

TEST_F(Orb, ChillOutFadesPastZero) {
    look->multiplier = 1.0f;
    look->ChillOut = true;
    // Each frame takes off 0.01, so 100 frames bring 1.0 to 0.
    w.world.runFrames(100);
    EXPECT_NEAR(look->multiplier, 0.0f, 1e-4f);
    w.world.runFrames(30);
    EXPECT_NEAR(look->multiplier, -0.3f, 1e-4f);
}

TEST_F(Orb, PlacedOnceBelowItsParent) {
    SceneObject* head = w.object("Head");
    head->transform().setPosition(Vec3(1, 1.6f, 2));
    look->parent = &head->transform();
    w.world.step();
    EXPECT_EQ(orb->transform().position(), Vec3(1, 0.8f, 2));
    // The reference is cleared once used, so the head's next move leaves the orb where it is.
    EXPECT_FALSE(look->parent);
    head->transform().setPosition(Vec3(-3, 2, 0));
    w.world.step();
    EXPECT_EQ(orb->transform().position(), Vec3(1, 0.8f, 2));
}

TEST(OrbMissing, MeshesNotSetLogOneErrorEachAndDoNothing) {
    PracticeWorld w;
    SceneObject* orb = w.object("Orb");
    auto* look = orb->addComponent<orbController>();
    auto* ps = orb->addComponent<ParticleSystem>();
    look->multiplier = 1.0f;
    look->ChillOut = true;
    w.world.runFrames(3);
    // Two lines after three frames: each mesh is reported once, not once a frame.
    ASSERT_EQ(w.logged.count("is not set"), 2);
    EXPECT_TRUE(w.logged.contains("Orb: orbController.MR is not set; the component does nothing"));
    EXPECT_TRUE(w.logged.contains("Orb: orbController.MR2 is not set"));
    EXPECT_EQ(ps->startColor, Color(1));
    // ChillOut is on, yet the charge keeps its value, because the fade is skipped too.
    EXPECT_FLOAT_EQ(look->multiplier, 1.0f);
}

}  // namespace
