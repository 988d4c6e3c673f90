/*
 * Tests how a world carries services, change counts, frame hooks and run-wide resets. An Emitter
 * names its service through enrolment(), and its arrivals and departures then reach that service,
 * which keeps both a list and an event log. The first two tests compare these records after
 * emitters are switched, destroyed or visited. The others need no emitters: they check a
 * transform's change count, the order in which hooks run, and when registered resets and disposals
 * happen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EnrolledList.h"
#include "engine/core/Enrolment.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace {

// The service holds a list of emitters and Emitter looks the service up, so one must be declared
// ahead; the service's bodies wait until Emitter is complete, as static_cast needs.
class Emitter;

// A service that keeps its enrolled emitters and notes each arrival and departure.
class EmitterService : public Enrolment {
public:
    void enrol(Component& c) override;
    void leave(Component& c) override;
    std::vector<std::string> names();
    EnrolledList<Emitter> list;
    std::vector<std::string> events;
};

class Emitter : public Behaviour {
public:
    Enrolment* enrolment() const override { return world().service<EmitterService>(); }
};

// The cast is unchecked, so it holds only while Emitter is the one type whose enrolment() returns
// this service.
void EmitterService::enrol(Component& c) {
    list.add(static_cast<Emitter&>(c));
    events.push_back("+" + c.gameObject().name());
}
void EmitterService::leave(Component& c) {
    list.remove(static_cast<Emitter&>(c));
    events.push_back("-" + c.gameObject().name());
}
std::vector<std::string> EmitterService::names() {
    std::vector<std::string> out;
    list.forEach([&](Emitter& e) { out.push_back(e.gameObject().name()); });
    return out;
}

// world is declared first because members are built in this order and both references come from
// it.
struct Seams : ::testing::Test {
    World world;
    EmitterService& service = world.addService(std::make_unique<EmitterService>());
    Scene& scene = world.scenes().createScene("s");

    Emitter* emitter(const char* name, SceneObject* parent = nullptr) {
        return scene.createObject(name, parent ? &parent->transform() : nullptr)->addComponent<Emitter>();
    }
};

TEST_F(Seams, ComponentsEnrolWhileEnabledInTheLiveSceneAndInSceneOrder) {
    SceneObject* room = scene.createObject("room");
    Emitter* a = emitter("a", room);
    Emitter* b = emitter("b");
    Emitter* c = emitter("c", room);
    // The order is a, b, c although a and c share a parent and b is a root, so it matches creation
    // here and not a walk through each parent's children.
    EXPECT_EQ(service.names(), (std::vector<std::string>{"a", "b", "c"}));

    b->setEnabled(false);
    room->setActive(false);  // a and c leave with their parent
    EXPECT_TRUE(service.names().empty());
    // b comes back before a and c, so the log gains +b, +a, +c while the list must still read a,
    // b, c.
    b->setEnabled(true);
    room->setActive(true);  // back in scene order, not in the order they came back
    EXPECT_EQ(service.names(), (std::vector<std::string>{"a", "b", "c"}));

    scene.destroy(*a);
    scene.destroy(c->gameObject());
    world.step();
    EXPECT_EQ(service.names(), (std::vector<std::string>{"b"}));

    // A template (dormant, never live) never enrols.
    SceneObject* tmpl = scene.createDormant("template");
    tmpl->addComponent<Emitter>();
    scene.addTemplate(*tmpl);
    EXPECT_EQ(service.names(), (std::vector<std::string>{"b"}));

    world.scenes().createScene("next");  // a scene change takes everything away
    EXPECT_TRUE(service.list.empty());
    // The log is in order of happening: it has no entry for the template, and the final -b comes
    // from the scene change.
    EXPECT_EQ(service.events, (std::vector<std::string>{"+a", "+b", "+c", "-b", "-a", "-c", "+b", "+a", "+c",
                                                        "-a", "-c", "-b"}));
}

TEST_F(Seams, LeavingAndArrivingDuringAVisitTakeEffectSafely) {
    Emitter* a = emitter("a");
    Emitter* b = emitter("b");
    std::vector<std::string> seen;
    // The visit starts with a and b enrolled, and the callback changes the list from inside it; a
    // fresh visit afterwards gives a and late.
    service.list.forEach([&](Emitter& e) {
        seen.push_back(e.gameObject().name());
        if (&e == a) {
            b->setEnabled(false);  // leaves before its turn: not visited
            emitter("late");       // arrives during the visit: visited next time
        }
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"a"}));
    EXPECT_EQ(service.names(), (std::vector<std::string>{"a", "late"}));
}

TEST_F(Seams, ChangeCountGrowsWhenTheTransformOrAnAncestorMoves) {
    SceneObject* parent = scene.createObject("parent");
    SceneObject* child = scene.createObject("child", &parent->transform());
    SceneObject* other = scene.createObject("other");
    child->transform().setLocalPosition(Vec3(0, 0, 1));
    const auto childBefore = child->transform().changeCount();
    const auto parentBefore = parent->transform().changeCount();
    const auto otherBefore = other->transform().changeCount();
    EXPECT_EQ(child->transform().changeCount(), childBefore);  // reading changes nothing

    parent->transform().setPosition(Vec3(5, 0, 0));
    EXPECT_NE(child->transform().changeCount(), childBefore);
    EXPECT_NE(parent->transform().changeCount(), parentBefore);
    EXPECT_EQ(other->transform().changeCount(), otherBefore);
    EXPECT_EQ(child->transform().position(), Vec3(5, 0, 1));  // the cached pose follows the parent

    const auto afterMove = child->transform().changeCount();
    // Unparenting keeps the world position but still changes the count, so a different count does
    // not prove that the object moved.
    child->transform().setParent(nullptr);
    EXPECT_NE(child->transform().changeCount(), afterMove);
    EXPECT_EQ(child->transform().position(), Vec3(5, 0, 1));
    parent->transform().setPosition(Vec3(9, 0, 0));
    EXPECT_EQ(child->transform().position(), Vec3(5, 0, 1));  // no longer its parent
}

// Phase sorts first, then HookOrder, then order of adding: gaze was added first yet runs third,
// and cameras comes last because its phase is Render.
TEST(FrameHooks, RunByTheirPlaceInThePhaseNotByWhenTheyWereAdded) {
    World world;
    std::vector<std::string> calls;
    world.addFrameHook(FramePhase::Input, HookOrder::Gaze, [&](float) { calls.push_back("gaze"); });
    world.addFrameHook(FramePhase::Render, HookOrder::Cameras, [&](float) { calls.push_back("cameras"); });
    world.addFrameHook(FramePhase::Input, HookOrder::Tracking, [&](float) { calls.push_back("tracking"); });
    world.addFrameHook(FramePhase::Input, HookOrder::Tracking, [&](float) { calls.push_back("tracking 2"); });
    world.step();
    EXPECT_EQ(calls, (std::vector<std::string>{"tracking", "tracking 2", "gaze", "cameras"}));
}

int runWideValue = 0;

TEST(RunWideStatics, ResetWhenAWorldIsMadeAndAgainWhenItEndsAfterTheirDispose) {
    // Declared outside the block because the dispose step writes to it while the first world is
    // being destroyed.
    std::vector<int> seenAtDispose;
    // A leftover value from before the world: registering the static resets it to 0 at once. When
    // the block ends, dispose still sees 42, and the reset then brings back 0.
    runWideValue = 7;
    {
        World first;
        first.addRunStatic([] { runWideValue = 0; }, [&] { seenAtDispose.push_back(runWideValue); });
        EXPECT_EQ(runWideValue, 0);
        runWideValue = 42;  // the run keeps its value while the world lives
    }
    EXPECT_EQ(seenAtDispose, std::vector<int>{42});
    EXPECT_EQ(runWideValue, 0);
    runWideValue = 5;
    {
        World second;
        second.addRunStatic([] { runWideValue = 0; });
        EXPECT_EQ(runWideValue, 0);
    }
    EXPECT_EQ(seenAtDispose.size(), 1u);  // the second world registered no dispose step
}

}  // namespace
