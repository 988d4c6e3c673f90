/*
 * Checks FieldWatch, which keeps a copy of a field's value: refresh compares the field with the
 * copy, takes over a new value and returns whether there was one, and json writes the copy. Each
 * test builds a WatchWorld, changes something between refreshes and looks at both answers. Plain
 * fields, references, lists, records, computed properties and statics go through the same two
 * calls.
 */
#include <gtest/gtest.h>

#include <functional>

#include "TestTypes.h"
#include "engine/assets/FieldWatch.h"
#include "engine/assets/SceneInspector.h"

namespace {

// The order of the members matters: each is built from those above it, scene from the base's
// world, root from scene, spawner from root, and ctx points at refs.
struct WatchWorld : AssetWorld {
    Scene& scene = world.scenes().createScene("s");
    SceneObject* root = scene.createObject("Root");
    Spawner* spawner = root->addComponent<Spawner>();
    PathRefWriter refs{registry};
    WriteContext ctx{registry, &refs};

    // Both names must be registered, since the results of find and field are used at once, without
    // a null check.
    std::unique_ptr<FieldWatch> watch(const char* type, const char* field) {
        return registry.find(type)->field(field)->watch();
    }
};

struct Change {
    const char* field;
    std::function<void(Spawner&, SceneObject& root)> change;
    // The field's JSON as a new Spawner has it, and as it is once change has run.
    Json before, after;
};

TEST(FieldWatch, TellsEachChangeOnceAndHoldsTheValueItLastTook) {
    const Change cases[] = {
        {"rate", [](Spawner& s, SceneObject&) { s.rate = 0.25f; }, 0.5, 0.25},
        {"count", [](Spawner& s, SceneObject&) { s.count = 4; }, 3, 4},
        {"flag", [](Spawner& s, SceneObject&) { s.flag = true; }, false, true},
        {"label", [](Spawner& s, SceneObject&) { s.label = "a label longer than a short string holds"; },
         "none", "a label longer than a short string holds"},
        {"offset", [](Spawner& s, SceneObject&) { s.offset.y = 2.0f; }, Json::array({0, 0, 0}),
         Json::array({0, 2, 0})},
        {"mood", [](Spawner& s, SceneObject&) { s.mood = Mood::Busy; }, "Calm", "Busy"},
        {"Anchor", [](Spawner& s, SceneObject& root) { s.Anchor = &root.transform(); }, nullptr,
         Json{{"ref", "Root"}, {"component", "Transform"}}},
        {"points", [](Spawner& s, SceneObject& root) { s.points.push_back(&root.transform()); },
         Json::array(), Json::array({Json{{"ref", "Root"}, {"component", "Transform"}}})},
        // Records and layer masks have no ==: their JSON form is compared.
        {"settings", [](Spawner& s, SceneObject&) { s.settings.words.push_back("om"); },
         Json{{"speed", 1.0}, {"words", Json::array()}},
         Json{{"speed", 1.0}, {"words", Json::array({"om"})}}},
        {"mask", [](Spawner& s, SceneObject&) { s.mask.bits = 1; }, Json::array(), Json::array({"Default"})},
    };
    for (const Change& c : cases) {
        // A new world for each case, so that no change carries over into the next.
        WatchWorld w;
        auto watch = w.watch("Spawner", c.field);
        EXPECT_TRUE(watch->refresh(w.spawner, w.ctx)) << c.field;  // the first look is a change
        EXPECT_FALSE(watch->refresh(w.spawner, w.ctx)) << c.field;
        EXPECT_EQ(watch->json(w.ctx), c.before) << c.field;
        c.change(*w.spawner, *w.root);
        EXPECT_EQ(watch->json(w.ctx), c.before) << c.field;  // the copy, not the field
        EXPECT_TRUE(watch->refresh(w.spawner, w.ctx)) << c.field;
        EXPECT_EQ(watch->json(w.ctx), c.after) << c.field;
        EXPECT_FALSE(watch->refresh(w.spawner, w.ctx)) << c.field;
    }
}

TEST(FieldWatch, ChangesThatEqualityAloneWouldMiss) {
    WatchWorld w;
    auto rate = w.watch("Spawner", "rate");
    // In C++ 0.0f == -0.0f is true, so a watch that compared with == alone would report no change
    // here.
    w.spawner->rate = 0.0f;
    rate->refresh(w.spawner, w.ctx);
    w.spawner->rate = -0.0f;  // written differently, so a change
    EXPECT_TRUE(rate->refresh(w.spawner, w.ctx));

    // A reference whose target is destroyed now reads empty.
    auto anchor = w.watch("Spawner", "Anchor");
    SceneObject* other = w.scene.createObject("Other");
    w.spawner->Anchor = &other->transform();
    anchor->refresh(w.spawner, w.ctx);
    w.scene.destroy(*other);
    // The step completes the destroy, so the reference is looked at only after it.
    w.world.step();
    EXPECT_TRUE(anchor->refresh(w.spawner, w.ctx));
    EXPECT_EQ(anchor->json(w.ctx), nullptr);
}

TEST(FieldWatch, PropertiesAndStaticsAreReadAnewOnEachRefresh) {
    WatchWorld w;
    SceneObject* child = w.scene.createObject("Child", &w.root->transform());
    auto position = w.watch("Transform", "position");
    EXPECT_TRUE(position->refresh(&child->transform(), w.ctx));
    // Nothing is set on the child itself: its position follows from the parent's, so the watch
    // sees the move only by computing the property again.
    w.root->transform().setPosition(Vec3(0, 1, 0));  // moves the child in the world
    EXPECT_TRUE(position->refresh(&child->transform(), w.ctx));
    EXPECT_EQ(position->json(w.ctx), Json::array({0, 1, 0}));

    auto shared = w.registry.findStatic("Spawner::shared")->watch();
    // A static belongs to no object, so null is passed in place of one.
    EXPECT_TRUE(shared->refresh(nullptr, w.ctx));
    EXPECT_FALSE(shared->refresh(nullptr, w.ctx));
    // The static outlives this test, but it is not put back here: a new AssetWorld starts it at
    // its registered value again.
    Spawner::shared = 4.0f;
    EXPECT_TRUE(shared->refresh(nullptr, w.ctx));
    EXPECT_EQ(shared->json(w.ctx), 4.0);
}

}  // namespace
