#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Cameras.h"
#include "engine/xr/GazeReticle.h"

namespace {

using Calls = std::vector<std::string>;

// Writes the gaze notifications and the switching off of its object as "<label>.<what>".
class GazeProbe : public Behaviour {
public:
    GazeProbe(Calls& calls, std::string label) : calls_(calls), label_(std::move(label)) {}
    void gazeEnter() override { calls_.push_back(label_ + ".enter"); }
    void gazeExit() override { calls_.push_back(label_ + ".exit"); }
    void onDisable() override { calls_.push_back(label_ + ".onDisable"); }

private:
    Calls& calls_;
    std::string label_;
};

struct GazeWorld : ::testing::Test {
    Calls calls;  // outlives the world, whose objects write to it as they go
    World world;
    Cameras& cameras = world.addService(std::make_unique<Cameras>());
    Physics& physics = installPhysics(world);
    GazeReticle& reticle = world.addService(std::make_unique<GazeReticle>(world));
    Scene& scene = world.scenes().createScene("gaze");
    SceneObject* head = makeHead();

    SceneObject* makeHead() {
        SceneObject* h = scene.createObject("Main Camera");
        h->setTag("MainCamera");
        h->addComponent<Camera>();
        return h;
    }
    // A target straight ahead at yaw degrees, 5 m away, on the interaction layer.
    SceneObject* target(const char* name, float yaw, int layer = GazeReticle::kInteractionLayer) {
        SceneObject* o = scene.createObject(name);
        const float r = glm::radians(yaw);
        o->transform().setPosition(Vec3(5.0f * std::sin(r), 0.0f, 5.0f * std::cos(r)));
        o->setLayer(layer);
        o->addComponent<GazeProbe>(calls, name);
        o->addComponent<SphereCollider>()->radius = 0.5f;
        return o;
    }
    void look(float yaw) {
        head->transform().setEulerAngles(Vec3(0.0f, yaw, 0.0f));
        world.step();
    }
};

TEST_F(GazeWorld, EnterAndExitAsTheViewMovesFromObjectToObject) {
    SceneObject* a = target("A", 0.0f);
    a->addComponent<GazeProbe>(calls, "A2");  // every component of the object hears it
    target("B", 40.0f);
    target("Wall", -40.0f, 0);  // not on the interaction layer
    look(0.0f);
    EXPECT_EQ(reticle.target(), a);
    EXPECT_NEAR(reticle.hitPoint().z, 4.5f, 1e-4f);
    look(1.0f);  // still on A: nothing new
    look(40.0f);
    reticle.setPointing(false);  // the gaze taken away (the desktop's gaze key)
    look(40.0f);
    reticle.setPointing(true);
    look(40.0f);
    look(-40.0f);
    look(-40.0f);
    EXPECT_EQ(reticle.target(), nullptr);
    EXPECT_EQ(calls,
              (Calls{"A.enter", "A2.enter", "A.exit", "A2.exit", "B.enter", "B.exit", "B.enter", "B.exit"}));
}

TEST_F(GazeWorld, CastsFromTheHeadPoseOfTheSameFrameBeforeStart) {
    target("A", 90.0f);
    world.addFrameHook(FramePhase::Input, HookOrder::Tracking,
                       [&](float) { head->transform().setEulerAngles(Vec3(0.0f, 90.0f, 0.0f)); });
    struct StartProbe : Behaviour {
        Calls* calls;
        void start() override { calls->push_back("start"); }
    };
    scene.createObject("Late")->addComponent<StartProbe>()->calls = &calls;
    world.step();
    EXPECT_EQ(calls, (Calls{"A.enter", "start"}));
}

TEST_F(GazeWorld, AnObjectLeavingUnderTheGazeGetsItsExitFirst) {
    SceneObject* parent = scene.createObject("Menu");
    SceneObject* item = target("Item", 0.0f);
    item->transform().setParent(&parent->transform());
    look(0.0f);
    parent->setActive(false);  // the item goes with its parent: exit before its onDisable
    EXPECT_EQ(reticle.target(), nullptr);
    parent->setActive(true);
    look(0.0f);  // looked at again: a new enter
    SceneObject* other = target("Other", 0.0f);
    other->transform().setPosition(Vec3(0, 0, 3));  // nearer
    look(0.0f);
    scene.destroy(*other);
    look(0.0f);  // destroyed at the end of the frame: its exit comes as it goes
    look(0.0f);  // and the item behind it is seen again
    EXPECT_EQ(calls, (Calls{"Item.enter", "Item.exit", "Item.onDisable", "Item.enter", "Item.exit",
                            "Other.enter", "Other.exit", "Other.onDisable", "Item.enter"}));
    head->setActive(false);  // no main camera: nothing is looked at
    world.step();
    EXPECT_EQ(calls.back(), "Item.exit");
}

// Switches another object off when the gaze leaves its own.
class SwitchOffOnExit : public Behaviour {
public:
    explicit SwitchOffOnExit(SceneObject* other) : other_(other) {}
    void gazeExit() override { other_->setActive(false); }

private:
    SceneObject* other_;
};

// The view moves from A to B in one frame, and A's exit switches B off: B hears nothing.
TEST_F(GazeWorld, NoEnterForAnObjectTheExitSwitchedOff) {
    SceneObject* a = target("A", 0.0f);
    SceneObject* b = target("B", 40.0f);
    a->addComponent<SwitchOffOnExit>(b);
    look(0.0f);
    look(40.0f);
    EXPECT_EQ(reticle.target(), nullptr);
    EXPECT_EQ(calls, (Calls{"A.enter", "A.exit", "B.onDisable"}));
}

TEST_F(GazeWorld, SwitchedOffComponentsStillHearTheGaze) {
    SceneObject* a = target("A", 0.0f);
    a->getComponent<GazeProbe>()->setEnabled(false);
    look(0.0f);
    look(90.0f);
    EXPECT_EQ(calls, (Calls{"A.onDisable", "A.enter", "A.exit"}));
}

}  // namespace
