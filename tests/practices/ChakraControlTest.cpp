/*
 * Steps a small world and reads back the colour that ChakraControl gives to the particle renderers
 * on its own object and below it. The tests set alpha first and step afterwards, because the
 * colour is applied during a frame. Several renderers start from one shared material, so a test
 * can tell a renderer's own coloured copy from the material it was given.
 */
#include <gtest/gtest.h>

#include "PracticeWorld.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "practices/ChakraControl.h"

namespace {

// A chakra: its own particle system, and two children with systems of their own.
struct Chakra {
    ChakraControl* control;
    ParticleSystemRenderer* self;
    ParticleSystemRenderer* inner;
    ParticleSystemRenderer* outer;
};

Chakra makeChakra(PracticeWorld& w, const char* name, Material* shared) {
    SceneObject* root = w.object(name);
    SceneObject* inner = w.object("Inner", root);
    SceneObject* outer = w.object("Outer", root);
    // The control is added before any particle system exists, so it has to find renderers that
    // come after it.
    Chakra c{root->addComponent<ChakraControl>(), nullptr, nullptr, nullptr};
    for (SceneObject* o : {root, inner, outer})
        o->addComponent<ParticleSystem>()->setMaterial(Ref<Material>(shared));
    // Nothing adds a renderer explicitly: it comes with the ParticleSystem, so this lookup must
    // follow the loop.
    c.self = root->getComponent<ParticleSystemRenderer>();
    c.inner = inner->getComponent<ParticleSystemRenderer>();
    c.outer = outer->getComponent<ParticleSystemRenderer>();
    return c;
}

TEST(ChakraControl, AlphaClampedIsEveryChannel) {
    const struct {
        float alpha;
        float c;
    } cases[] = {{1.0f, 1.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, {1.0013f, 1.0f}, {-0.2f, 0.0f}};
    for (const auto& k : cases) {
        PracticeWorld w;
        // The start colour is not grey, so the result shows replacement and not tinting: alpha 0.5
        // must give red 0.5, where a product would give 0.15.
        Chakra c = makeChakra(w, "Root", w.material(Color(0.3f, 0.6f, 0.9f, 1)));
        c.control->alpha = k.alpha;
        w.world.step();
        for (auto* r : {c.self, c.inner, c.outer})
            EXPECT_EQ(r->sharedMaterial()->color(), Color(k.c)) << k.alpha;
    }
}

TEST(ChakraControl, SharedMaterialColouredPerRenderer) {
    PracticeWorld w;
    Material* shared = w.material();
    Chakra first = makeChakra(w, "Muladhara", shared);
    Chakra second = makeChakra(w, "Svadhisthana", shared);
    first.control->alpha = 0.25f;
    second.control->alpha = 0.75f;
    w.world.step();
    EXPECT_EQ(first.inner->sharedMaterial()->color(), Color(0.25f));
    EXPECT_EQ(second.inner->sharedMaterial()->color(), Color(0.75f));
    // Even two renderers under one control, with equal alpha, hold separate copies.
    EXPECT_NE(first.inner->sharedMaterial(), first.outer->sharedMaterial());
    EXPECT_EQ(shared->color(), Color(1));
}

TEST(ChakraControl, RenderersActivatedLaterAreColouredFromTheNextFrame) {
    PracticeWorld w;
    Chakra c = makeChakra(w, "Anahata", w.material());
    c.outer->gameObject().setActive(false);
    c.control->alpha = 0.5f;
    w.world.step();
    // An inactive renderer is skipped altogether: it does not even get a copy of the material.
    EXPECT_FALSE(c.outer->hasOwnMaterial());
    EXPECT_EQ(c.inner->sharedMaterial()->color(), Color(0.5f));

    // Switched off now, the inner one keeps the colour it had; the outer one joins.
    c.inner->gameObject().setActive(false);
    c.outer->gameObject().setActive(true);
    c.control->alpha = 0.2f;
    w.world.step();
    EXPECT_EQ(c.inner->sharedMaterial()->color(), Color(0.5f));
    EXPECT_EQ(c.outer->sharedMaterial()->color(), Color(0.2f));
}

TEST(ChakraControl, RenderersOutsideItsHierarchyKeepTheirLook) {
    PracticeWorld w;
    const Color look(0.3f, 0.6f, 0.9f, 1);
    Material* shared = w.material(look);
    SceneObject* parent = w.object("Parent");
    SceneObject* beside = w.object("Beside");
    std::vector<ParticleSystemRenderer*> others;
    for (SceneObject* o : {parent, beside}) {
        o->addComponent<ParticleSystem>()->setMaterial(Ref<Material>(shared));
        others.push_back(o->getComponent<ParticleSystemRenderer>());
    }
    // The control sits below one renderer and beside the other, so a search that went up or across
    // the hierarchy would colour them.
    w.object("Empty", parent)->addComponent<ChakraControl>()->alpha = 0.3f;  // no renderer of its own
    w.world.runFrames(2);
    for (auto* r : others) {
        EXPECT_FALSE(r->hasOwnMaterial()) << r->gameObject().name();
        EXPECT_EQ(r->sharedMaterial()->color(), look) << r->gameObject().name();
    }
}

}  // namespace
