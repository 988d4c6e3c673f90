#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Probe.h"
#include "engine/core/Scene.h"
#include "engine/core/SimulatedClock.h"
#include "engine/core/World.h"

namespace {

using Calls = std::vector<std::string>;

// Notes only its end, and a timed sequence that waits one frame.
class Noter : public Component {
public:
    Noter(Calls* calls, std::string name) : calls_(calls), name_(std::move(name)) {}
    Sequence waitAFrame() {
        co_await nextFrame();
        calls_->push_back(name_ + ".sequence");
    }
    void onDisable() override { calls_->push_back(name_ + ".onDisable"); }
    void onDestroy() override { calls_->push_back(name_ + ".onDestroy"); }

private:
    Calls* calls_;
    std::string name_;
};

// The frame order that components and services rely on, as one recorded frame: 25 frames per second
// with the default step of 0.02 s gives two physics steps in the frame.
TEST(FrameOrder, OneFrameWithTwoFixedStepsRunsEveryMomentAndHookInItsPlace) {
    World world(std::make_unique<SimulatedClock>(25.0));
    Calls calls;
    auto note = [&calls](const char* what) { return [&calls, what](float) { calls.push_back(what); }; };
    // Added out of order: the order within a phase is the hooks' own.
    world.addFrameHook(FramePhase::Render, HookOrder::Cameras, note("render"));
    world.addFrameHook(FramePhase::Input, HookOrder::Gaze, note("gaze"));
    world.addFrameHook(FramePhase::Input, HookOrder::Tracking, note("tracking"));
    world.addFrameHook(FramePhase::Physics, HookOrder::Triggers, note("triggers"));
    world.addFrameHook(FramePhase::Physics, HookOrder::PhysicsStep, note("physics step"));
    world.addFrameHook(FramePhase::Animation, HookOrder::Animators, note("animators"));

    Scene& scene = world.scenes().createScene("first");
    scene.createObject("a")->addComponent<Probe>(&calls, "a");
    Noter* doomed = scene.createObject("doomed")->addComponent<Noter>(&calls, "doomed");
    Noter* waiter = scene.createObject("waiter")->addComponent<Noter>(&calls, "waiter");
    waiter->run(waiter->waitAFrame());
    scene.destroy(doomed->gameObject());
    world.project().scenes = {"second"};
    world.scenes().setLoader([&calls](World& w, const std::string& name, int) {
        auto next = std::make_unique<Scene>(w, name);
        SceneObject* n = next->createDormant("n");  // wakes once the old scene is gone
        n->addComponent<Probe>(&calls, "n");
        next->holdRoot(*n);
        return next;
    });
    world.scenes().loadScene(0);
    calls.clear();

    world.step();
    EXPECT_EQ(calls, (Calls{"tracking",         "gaze",
                            "a.start",  //
                            "a.fixedUpdate",    "physics step",
                            "triggers",  // first step
                            "a.fixedUpdate",    "physics step",
                            "triggers",  // second step
                            "a.update",         "waiter.sequence",
                            "animators",        "a.lateUpdate",      //
                            "render",                                //
                            "doomed.onDisable", "doomed.onDestroy",  // end of frame
                            "a.onDisable",      "a.onDestroy",       // the old scene goes
                            "waiter.onDisable", "waiter.onDestroy",  //
                            "n.awake",          "n.onEnable"}));     // the new one wakes
    world.scenes().unload();
}

}  // namespace
