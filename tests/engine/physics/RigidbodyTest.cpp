#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PhysicsWorld.h"

namespace {

// A body of 2 kg without gravity, alone.
Rigidbody* floating(PhysicsWorld& w, const char* name = "Body", Vec3 at = Vec3(0)) {
    Rigidbody* b = w.ball(name, at);
    b->mass = 2.0f;
    b->useGravity = false;
    b->angularDrag = 0.0f;
    return b;
}

// A step of 0.02 s gives 10 / 2 × 0.02 = 0.1 for a force, 10 × 0.02 = 0.2 for an acceleration, 10
// / 2 = 5 for an impulse, and 10 itself for a velocity change. Mass counts in the first and third
// only, time in the first two only.
struct ModeCase {
    ForceMode mode;
    float velocityAfterOneStep;  // for 10 along x on a 2 kg body, 0.02 s step
};

class ForceModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ForceModes, ActOnTheNextStepOnly) {
    PhysicsWorld w;
    Rigidbody* b = floating(w);
    w.world.step();
    b->addForce(Vec3(10, 0, 0), GetParam().mode);
    EXPECT_EQ(b->velocity(), Vec3(0)) << "nothing moves before the step";
    w.world.step();
    EXPECT_NEAR(b->velocity().x, GetParam().velocityAfterOneStep, 1e-5f);
    w.world.runFrames(3);  // cleared after its step: the velocity stays
    EXPECT_NEAR(b->velocity().x, GetParam().velocityAfterOneStep, 1e-5f);
    // Four steps have moved the body, including the one that applied the push, as velocity is
    // updated before position. The impulse gives 4 × 0.02 × 5 = 0.4.
    EXPECT_NEAR(b->transform().position().x, 4 * 0.02f * GetParam().velocityAfterOneStep, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Physics, ForceModes,
                         ::testing::Values(ModeCase{ForceMode::Force, 0.1f},
                                           ModeCase{ForceMode::Acceleration, 0.2f},
                                           ModeCase{ForceMode::Impulse, 5.0f},
                                           ModeCase{ForceMode::VelocityChange, 10.0f}));

TEST(Rigidbody, AForceAddedEachFrameAddsUpAndFramesWithoutAStepCarryItToTheNext) {
    PhysicsWorld w;  // one step per frame
    Rigidbody* b = floating(w);
    w.world.step();
    for (int i = 0; i < 5; ++i) {
        b->addForce(Vec3(10, 0, 0));
        w.world.step();
    }
    EXPECT_NEAR(b->velocity().x, 5 * 0.1f, 1e-5f);

    PhysicsWorld fast(100.0);  // a step every second frame
    Rigidbody* c = floating(fast);
    // Two frames make one step, so after this pair the next frame falls between steps.
    fast.world.step();
    fast.world.step();
    c->addForce(Vec3(10, 0, 0));
    fast.world.step();  // no step in this frame
    EXPECT_EQ(c->velocity().x, 0.0f);
    c->addForce(Vec3(10, 0, 0));
    fast.world.step();
    EXPECT_NEAR(c->velocity().x, 0.2f, 1e-5f) << "both frames' forces act on the one step";
}

TEST(Rigidbody, TorqueVelocitiesDragAndGravity) {
    PhysicsWorld w;
    Rigidbody* spin = floating(w, "Spin");
    Rigidbody* slow = floating(w, "Slow", Vec3(5, 0, 0));
    slow->drag = 5.0f;
    Rigidbody* drop = w.ball("Drop", Vec3(-5, 10, 0));
    w.world.step();

    spin->addTorque(Vec3(0, 3, 0), ForceMode::VelocityChange);
    slow->setVelocity(Vec3(1, 0, 0));
    EXPECT_EQ(slow->velocity(), Vec3(1, 0, 0)) << "a written velocity reads back at once";
    w.world.step();
    EXPECT_NEAR(spin->angularVelocity().y, 3.0f, 1e-5f);
    // Drag takes a share of the velocity per step: 1 × (1 - 5 × 0.02) = 0.9.
    EXPECT_NEAR(slow->velocity().x, 1.0f * (1.0f - 5.0f * 0.02f), 1e-5f);
    // Drop has fallen for two steps by now, the one before the torque and this one.
    EXPECT_NEAR(drop->velocity().y, -9.81f * 0.04f, 1e-4f);
    spin->setAngularVelocity(Vec3(0));
    w.world.step();
    EXPECT_NEAR(spin->angularVelocity().y, 0.0f, 1e-6f);

    // A torque through the body's inertia: a 0.5 m sphere of 2 kg has 0.4 × 2 × 0.25 = 0.2 kg m².
    spin->addTorque(Vec3(0, 0.2f, 0));
    w.world.step();
    // Torque over inertia times the step: 0.2 / 0.2 × 0.02 = 0.02.
    EXPECT_NEAR(spin->angularVelocity().y, 0.02f, 1e-5f);
}

TEST(Rigidbody, KinematicBodiesFollowTheirTransformsDynamicOnesMoveThem) {
    PhysicsWorld w;
    w.floor();
    Rigidbody* held = w.ball("Held", Vec3(0, 3, 0));
    held->isKinematic = true;
    Rigidbody* free = w.ball("Free", Vec3(3, 3, 0));
    w.world.runFrames(10);
    held->addForce(Vec3(100, 0, 0));
    w.world.runFrames(10);
    EXPECT_EQ(held->transform().position(), Vec3(0, 3, 0)) << "no gravity, no forces";
    // Twenty steps of 0.02 s from rest: 9.81 × 0.02² × (1 + 2 + ... + 20).
    EXPECT_NEAR(free->transform().position().y, 3.0f - 9.81f * 0.0004f * 210.0f, 1e-3f);

    // A kinematic body moves with its transform, and pushes the dynamic body it meets.
    held->transform().setPosition(Vec3(3, 0.5f, -3));
    w.world.runFrames(50);
    EXPECT_NEAR(free->transform().position().y, 0.5f, 0.02f) << "resting on the floor";
    // Held goes 0.08 per frame from z = -3 to 0.92. Both radii are 0.5, so it meets Free near z =
    // -1 and shoves it ahead.
    for (int i = 0; i < 50; ++i) {
        held->transform().setPosition(Vec3(3, 0.5f, -3 + i * 0.08f));
        w.world.step();
    }
    EXPECT_GT(free->transform().position().z, 0.5f) << "pushed along";

    // A position written to a dynamic body moves it there; let go, a kinematic body falls from rest.
    free->transform().setPosition(Vec3(-4, 5, 0));
    w.world.step();
    EXPECT_NEAR(free->transform().position().x, -4.0f, 0.1f);
    // The jump is written while the body is still kinematic; once freed, it has one step of
    // gravity and no velocity from the jump or its earlier sweep.
    held->transform().setPosition(Vec3(3, 3, 0));
    held->isKinematic = false;
    w.world.step();
    EXPECT_NEAR(held->velocity().y, -9.81f * 0.02f, 1e-4f);
    EXPECT_NEAR(held->velocity().z, 0.0f, 1e-6f);
}

// Let go while its transform carries it along at 4 m/s, a kinematic body starts from rest: gravity alone
// moves it in the first step.
TEST(Rigidbody, ABodyLetGoByTheKinematicFlagStartsAtRest) {
    PhysicsWorld w;
    Rigidbody* held = w.ball("Held", Vec3(0, 3, 0));
    held->isKinematic = true;
    w.world.step();
    for (int i = 1; i <= 10; ++i) {
        held->transform().setPosition(Vec3(0, 3, 0.08f * static_cast<float>(i)));
        w.world.step();
    }
    held->isKinematic = false;
    w.world.step();
    EXPECT_NEAR(held->velocity().z, 0.0f, 1e-4f);
    EXPECT_NEAR(held->velocity().y, -9.81f * 0.02f, 1e-4f);
}

// A mass written to a body in flight is the mass of the next step: 10 N for a step of 0.02 s adds 0.1 m/s
// to 2 kg, then 0.025 m/s to 8 kg.
TEST(Rigidbody, AMassChangedOnALiveBodyActsFromTheNextStep) {
    PhysicsWorld w;
    Rigidbody* b = floating(w);
    w.world.step();
    b->addForce(Vec3(10, 0, 0));
    w.world.step();
    EXPECT_NEAR(b->velocity().x, 0.1f, 1e-5f);
    b->mass = 8.0f;
    b->addForce(Vec3(10, 0, 0));
    w.world.step();
    EXPECT_NEAR(b->velocity().x, 0.125f, 1e-5f);
}

TEST(Rigidbody, TheLayerMatrixDecidesWhichLayersTouch) {
    PhysicsWorld w;
    // Listed pairs are the ones that do not collide, so layer 9 falls through the floor on layer
    // 8, while Rests, left on its default layer, is held by the same floor.
    w.world.project().layerCollisions = {{8, 9}};  // "Room" and "Chakra" pass through each other
    w.floor()->gameObject().setLayer(8);
    Rigidbody* through = w.ball("Through", Vec3(-2, 2, 0));
    through->gameObject().setLayer(9);
    Rigidbody* rests = w.ball("Rests", Vec3(2, 2, 0));
    w.world.runFrames(100);
    EXPECT_LT(through->transform().position().y, -5.0f);
    EXPECT_NEAR(rests->transform().position().y, 0.5f, 0.02f);
}

TEST(Rigidbody, SameInputsSameTrajectory) {
    // Each run builds and tears down its own world, so no body carries over. The boxes start above
    // one another with small offsets, so the final poses depend on many contacts, and they must
    // match exactly, with no tolerance.
    auto run = [] {
        PhysicsWorld w;
        w.floor();
        std::vector<Rigidbody*> bodies;
        for (int i = 0; i < 12; ++i) {
            SceneObject* o =
                w.object("Box " + std::to_string(i), Vec3(0.3f * (i % 3), 0.6f + i * 1.1f, 0.1f * i));
            o->addComponent<BoxCollider>();
            bodies.push_back(o->addComponent<Rigidbody>());
        }
        w.world.runFrames(150);
        std::vector<float> poses;
        for (Rigidbody* b : bodies) {
            Vec3 p = b->transform().position();
            Quat q = b->transform().rotation();
            poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return poses;
    };
    const std::vector<float> first = run();
    EXPECT_EQ(run(), first);
}

TEST(Rigidbody, ARunawayValueStopsThatBodyWithOneErrorLine) {
    PhysicsWorld w;
    w.floor();
    Rigidbody* wild = w.ball("Wild", Vec3(0, 3, 0));
    Rigidbody* calm = w.ball("Calm", Vec3(3, 3, 0));
    w.world.runFrames(5);
    const Vec3 before = wild->transform().position();
    // Bad input comes on six steps in a row, five infinite and one NaN, yet the log must gain a
    // single line.
    for (int i = 0; i < 5; ++i) {
        wild->addForce(Vec3(std::numeric_limits<float>::infinity(), 0, 0));
        w.world.step();
    }
    wild->addForce(Vec3(0, std::nanf(""), 0), ForceMode::Impulse);
    w.world.step();
    EXPECT_EQ(w.logged.count("Wild: Rigidbody: its motion became NaN or infinite; the body is stopped"), 1);
    EXPECT_EQ(w.logged.lines.size(), 1u);
    // x stays where it was, so the infinite motion never reaches the transform.
    EXPECT_NEAR(wild->transform().position().x, before.x, 1e-4f);
    EXPECT_EQ(wild->velocity(), Vec3(0));

    w.world.runFrames(100);
    EXPECT_NEAR(calm->transform().position().y, 0.5f, 0.02f) << "the rest of the world goes on";
    EXPECT_NEAR(wild->transform().position().y, 0.5f, 0.02f) << "the stopped body goes on from rest";
}

TEST(Rigidbody, BadValuesAreRefusedAtLoadNamingTheObjectAndField) {
    // Heights of 0.8 and 0.9 are refused because they are below twice the radius, 1.0; a height of
    // exactly 1 is accepted at the end.
    struct Bad {
        const char* component;
        const char* field;
    } cases[] = {{R"({"type": "Rigidbody", "mass": 0})", "mass"},
                 {R"({"type": "Rigidbody", "mass": -1})", "mass"},
                 {R"({"type": "BoxCollider", "size": [1, -1, 1]})", "size"},
                 {R"({"type": "SphereCollider", "radius": -0.5})", "radius"},
                 {R"({"type": "CapsuleCollider", "radius": 0.5, "height": 0.8})", "height"},
                 {R"({"type": "CharacterController", "radius": 0.5, "height": 0.9})", "height"}};
    for (const Bad& c : cases) {
        PhysicsWorld w;
        // Thing sits inside Room so that the error has to give the whole path, not just the
        // object's name.
        std::string scene =
            std::string(R"({"objects": [{"name": "Room", "children": [{"name": "Thing", "components": [)") +
            c.component + "]}]}]}";
        try {
            SceneLoader(w.world).loadText(scene, "scenes/bad.json");
            // Reached only when the load did not throw.
            ADD_FAILURE() << c.component << " was accepted";
        } catch (const LoadError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("scenes/bad.json"), std::string::npos) << what;
            EXPECT_NE(what.find("'Room/Thing'"), std::string::npos) << what;
            EXPECT_NE(what.find(std::string(": ") + c.field + " must"), std::string::npos) << what;
        }
    }
    PhysicsWorld w;
    EXPECT_NO_THROW(SceneLoader(w.world).loadText(
        R"({"objects": [{"components": [{"type": "CapsuleCollider", "radius": 0.5, "height": 1}]}]})",
        "scenes/good.json"));
}

}  // namespace
