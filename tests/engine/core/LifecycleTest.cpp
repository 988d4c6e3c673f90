/*
 * Drives small scenes frame by frame and compares the component callbacks they record with an
 * expected list, which pins both the moments that run and their order. Each scenario builds its
 * objects, steps the world and may clear the record or push a marker such as "--" to split it into
 * before and after. Probes write through a pointer into the test's vector, so that vector has to
 * stay alive as long as they do. The tests after the table cover references during destruction,
 * exceptions thrown by a callback and the size of the time step.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Probe.h"
#include "engine/core/Scene.h"
#include "engine/core/SimulatedClock.h"
#include "engine/core/World.h"

namespace {

using Calls = std::vector<std::string>;

// One row of the table. The name becomes part of the test's name, so it has to be unique and made
// of letters, digits or underscores. The list is compared with everything in calls when act
// returns, leaving out whatever act cleared.
struct Scenario {
    const char* name;
    std::function<void(Scene&, Calls&)> act;  // runs the scenario, recording into calls
    Calls expected;
};

// fps 50 so that every frame holds exactly one physics step of 0.02 s.
class Lifecycle : public ::testing::TestWithParam<Scenario> {
protected:
    World world{std::make_unique<SimulatedClock>(50.0)};
};

TEST_P(Lifecycle, CallsInFrameOrder) {
    Calls calls;
    Scene& scene = world.scenes().createScene("test");
    GetParam().act(scene, calls);
    // Compared before the unload, because unloading makes the remaining probes record onDisable
    // and onDestroy. The vector is local while the world belongs to the fixture and outlives it.
    EXPECT_EQ(calls, GetParam().expected);
    world.scenes().unload();  // the probes write into calls until they are gone
}

// The object and its probe share one name, so the record reads as "name.moment". The object is
// live from the start: with an active parent, awake and onEnable are recorded without waiting for
// a step.
Probe* addProbe(Scene& scene, Calls& calls, const char* name, Transform* parent = nullptr) {
    return scene.createObject(name, parent)->addComponent<Probe>(&calls, name);
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, Lifecycle,
    ::testing::Values(
        Scenario{"creation",
                 [](Scene& s, Calls& c) {
                     addProbe(s, c, "a");
                     s.world().step();
                 },
                 {"a.awake", "a.onEnable", "a.start", "a.fixedUpdate", "a.update", "a.lateUpdate"}},
        Scenario{"inactiveObjectGetsNothingUntilActivated",
                 [](Scene& s, Calls& c) {
                     // Kept dormant so that it can be made inactive before it goes live; a probe
                     // on a live, active object would have recorded awake already. The list starts
                     // with "--" because even awake waits for the first activation.
                     SceneObject* obj = s.createDormant("a");
                     obj->setActive(false);
                     obj->addComponent<Probe>(&c, "a");
                     s.makeLive(*obj);
                     s.world().step();
                     c.push_back("--");
                     obj->setActive(true);
                     s.world().step();
                 },
                 {"--", "a.awake", "a.onEnable", "a.start", "a.fixedUpdate", "a.update", "a.lateUpdate"}},
        Scenario{"inactiveParent",
                 [](Scene& s, Calls& c) {
                     // Only the parent is switched; the child's own flag stays as it was. The
                     // child still gets onDisable and onEnable at the switches themselves, and the
                     // step between them records nothing.
                     SceneObject* parent = s.createObject("p");
                     addProbe(s, c, "child", &parent->transform());
                     s.world().step();
                     c.clear();
                     parent->setActive(false);
                     s.world().step();
                     parent->setActive(true);
                 },
                 {"child.onDisable", "child.onEnable"}},
        Scenario{"deactivatedMidFrameByAnotherUpdate",
                 [](Scene& s, Calls& c) {
                     // Created before b, so its update runs first and b is already inactive when
                     // its own turn comes. b has had its fixedUpdate, which precedes all updates
                     // in the frame, but gets neither update nor lateUpdate.
                     struct Switcher : Component {
                         SceneObject* target = nullptr;
                         void update() override { target->setActive(false); }
                     };
                     auto* sw = s.createObject("switch")->addComponent<Switcher>();
                     Probe* b = addProbe(s, c, "b");
                     sw->target = &b->gameObject();
                     s.world().step();
                 },
                 {"b.awake", "b.onEnable", "b.start", "b.fixedUpdate", "b.onDisable"}},
        Scenario{"disabledBehaviourStartsWhenEnabled",
                 [](Scene& s, Calls& c) {
                     // A disabled component differs from an inactive object: awake runs as soon as
                     // the object is live, and only onEnable, start and the frame callbacks wait
                     // for setEnabled(true).
                     SceneObject* obj = s.createDormant("a");
                     Probe* p = obj->addComponent<Probe>(&c, "a");
                     p->setEnabled(false);
                     s.makeLive(*obj);
                     s.world().step();
                     c.push_back("--");
                     p->setEnabled(true);
                     s.world().step();
                 },
                 {"a.awake", "--", "a.onEnable", "a.start", "a.fixedUpdate", "a.update", "a.lateUpdate"}},
        Scenario{"startOnceAcrossReactivation",
                 [](Scene& s, Calls& c) {
                     Probe* p = addProbe(s, c, "a");
                     s.world().step();
                     c.clear();
                     // Both switches happen between two frames and each is still recorded. start
                     // is absent from the list because it ran in the step before the clear.
                     p->gameObject().setActive(false);
                     p->gameObject().setActive(true);
                     s.world().step();
                 },
                 {"a.onDisable", "a.onEnable", "a.fixedUpdate", "a.update", "a.lateUpdate"}},
        Scenario{
            "destroyTakesEffectAtEndOfFrame",
            [](Scene& s, Calls& c) {
                Probe* p = addProbe(s, c, "a");
                s.world().step();
                c.clear();
                Ref<Probe> ref(p);
                // Only a request: the Ref still reads as set and the probe gets one whole frame
                // before its end moments. Afterwards p points to a destroyed probe, so only the
                // Ref is asked.
                s.destroy(p->gameObject());
                c.push_back(ref ? "alive" : "gone");
                s.world().step();
                c.push_back(ref ? "alive" : "gone");
            },
            {"alive", "a.fixedUpdate", "a.update", "a.lateUpdate", "a.onDisable", "a.onDestroy", "gone"}},
        Scenario{"destroyWithDelay",
                 [](Scene& s, Calls& c) {
                     Probe* p = addProbe(s, c, "a");
                     s.world().step();                  // t = 0.02
                     s.destroy(p->gameObject(), 0.05);  // due at 0.07
                     s.world().runFrames(2);            // t = 0.06
                     c.clear();
                     s.world().step();  // t = 0.08: falls due at the end of this frame
                     // Adds nothing to the list, which shows that the probe went at the end of the
                     // frame before.
                     s.world().step();
                 },
                 {"a.fixedUpdate", "a.update", "a.lateUpdate", "a.onDisable", "a.onDestroy"}},
        Scenario{"destroyedComponentGoesAloneWithItsEndMoments",
                 [](Scene& s, Calls& c) {
                     Probe* a = addProbe(s, c, "a");
                     a->gameObject().addComponent<Probe>(&c, "b");
                     s.world().step();
                     c.clear();
                     // Removes one component and not its object, so b on the same object goes on
                     // in the next step. endFrame() carries out the request without running a
                     // frame, which keeps updates out of the first half of the list.
                     s.destroy(*a);
                     s.endFrame();
                     c.push_back("--");
                     s.world().step();
                 },
                 {"a.onDisable", "a.onDestroy", "--", "b.fixedUpdate", "b.update", "b.lateUpdate"}},
        Scenario{"destroyRequestedFromOnDestroyTakesEffectInTheSameEndOfFrame",
                 [](Scene& s, Calls& c) {
                     // Asks for another destruction while the end of the frame is being worked
                     // through. The request must be met in that same pass: if it were left for the
                     // next one, b's end moments would come after "--".
                     struct Chain : Component {
                         Calls* calls = nullptr;
                         SceneObject* next = nullptr;
                         void onDestroy() override {
                             calls->push_back("chain.onDestroy");
                             destroy(*next);
                         }
                     };
                     auto* chain = s.createObject("chain")->addComponent<Chain>();
                     chain->calls = &c;
                     chain->next = &addProbe(s, c, "b")->gameObject();
                     s.world().step();
                     c.clear();
                     s.destroy(chain->gameObject());
                     s.endFrame();
                     c.push_back("--");
                     s.world().step();
                 },
                 {"chain.onDestroy", "b.onDisable", "b.onDestroy", "--"}},
        Scenario{"destroyParentTakesChildren",
                 [](Scene& s, Calls& c) {
                     SceneObject* parent = s.createObject("p");
                     addProbe(s, c, "child", &parent->transform());
                     s.world().step();
                     c.clear();
                     // The parent has no probe, so the list holds only what reached the child.
                     s.destroy(*parent);
                     s.endFrame();
                 },
                 {"child.onDisable", "child.onDestroy"}},
        Scenario{"unload",
                 [](Scene& s, Calls& c) {
                     addProbe(s, c, "a");
                     addProbe(s, c, "b");
                     s.world().step();
                     c.clear();
                     // Takes effect at once, with no step or endFrame(). Objects end one after the
                     // other, a with both its moments before b gets its first.
                     s.unload();
                 },
                 {"a.onDisable", "a.onDestroy", "b.onDisable", "b.onDestroy"}},
        Scenario{"createdDuringUpdateStartsNextFrame",
                 [](Scene& s, Calls& c) {
                     // The new object gets awake and onEnable inside the update that creates it,
                     // but not even the lateUpdate of that frame. start and the frame callbacks
                     // come in the next step, where done prevents a second object.
                     struct Spawner : Component {
                         Calls* calls = nullptr;
                         bool done = false;
                         void update() override {
                             if (done) return;
                             done = true;
                             scene().createObject("n")->addComponent<Probe>(calls, "n");
                         }
                     };
                     s.createObject("spawner")->addComponent<Spawner>()->calls = &c;
                     s.world().step();
                     c.push_back("--");
                     s.world().step();
                 },
                 {"n.awake", "n.onEnable", "--", "n.start", "n.fixedUpdate", "n.update", "n.lateUpdate"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Lifecycle, RefsToWhatWasDestroyedEarlierInTheSameEndOfFrameReadEmpty) {
    World world;
    Scene& scene = world.scenes().createScene("test");
    // Starts as true so that the checks below pass only if onDestroy ran and wrote false. It lives
    // outside the component because the looker itself is gone by then.
    struct Seen {
        bool object = true, component = true, transform = true;
    } seen;
    struct Looker : Component {
        Seen* seen = nullptr;
        Ref<SceneObject> object;
        Ref<Component> component;
        Ref<Transform> transform;
        void onDestroy() override { *seen = {bool(object), bool(component), bool(transform)}; }
    };
    Calls calls;
    Probe* first = addProbe(scene, calls, "first");
    auto* looker = scene.createObject("looker")->addComponent<Looker>();
    looker->seen = &seen;
    looker->object = &first->gameObject();
    looker->component = first;
    looker->transform = &first->transform();
    // The order of these two requests matters: first has to be gone already when the looker's
    // onDestroy reads its references.
    scene.destroy(first->gameObject());
    scene.destroy(looker->gameObject());
    world.step();
    EXPECT_FALSE(seen.object);
    EXPECT_FALSE(seen.component);
    EXPECT_FALSE(seen.transform);
    world.scenes().unload();
}

TEST(Lifecycle, ThrowingMomentIsLoggedAndTheFrameGoesOn) {
    // Declared before the world and so destroyed after it, which keeps the vector valid for the
    // probe that is still alive at the end.
    Calls calls;
    World world;
    MemoryLogSink sink;
    world.log().addSink(&sink);
    Scene& scene = world.scenes().createScene("test");
    struct Thrower : Component {
        void update() override { throw std::runtime_error("boom"); }
    };
    SceneObject* obj = scene.createObject("bad");
    // Supplies the type name in the expected log line, which gives the object's name, the type and
    // the moment.
    obj->addComponent<Thrower>()->setTypeName("Thrower");
    // Added after the thrower, so its update can only be recorded if the frame went on past the
    // exception.
    addProbe(scene, calls, "after");
    world.step();
    EXPECT_TRUE(sink.contains("bad Thrower.update threw: boom"));
    EXPECT_NE(std::find(calls.begin(), calls.end(), "after.update"), calls.end());
}

TEST(Lifecycle, DeltaTimeIsCappedAndFixedStepsFollowTheAccumulatedTime) {
    // Reports a full second for each frame, well above the cap of a third of a second.
    struct SlowClock : Clock {
        double nextFrame() override { return 1.0; }
    };
    World world(std::make_unique<SlowClock>());
    Scene& scene = world.scenes().createScene("test");
    struct Counter : Component {
        int fixed = 0;
        float dt = 0, fixedDt = 0;
        // deltaTime() depends on the moment it is read in: the fixed step of 0.02 here, the capped
        // frame time in update().
        void fixedUpdate() override {
            ++fixed;
            fixedDt = time().deltaTime();
        }
        void update() override { dt = time().deltaTime(); }
    };
    auto* c = scene.createObject("c")->addComponent<Counter>();
    world.step();
    EXPECT_FLOAT_EQ(c->dt, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(c->fixedDt, 0.02f);
    EXPECT_EQ(c->fixed, 16);  // 0.333 s holds 16 steps of 0.02 s
}

}  // namespace
