#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/InputAction.h"
#include "engine/render/Animator.h"
#include "rig/AnimateOnInput.h"
#include "rig/IKFootSolver.h"
#include "tests/rig/AvatarWorld.h"

namespace {

float yaw(const Transform& t) {
    const Vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

std::string headRig(const std::string& constraintRotation, float turnFactor, const char* axis,
                    const char* bodyRotation = "[0, 0, 0]") {
    return R"({ "objects": [
      { "id": "hc", "name": "HC", "position": [0, 1.6, 0], "rotation": )" +
           constraintRotation + R"( },
      { "name": "Body", "rotation": )" +
           std::string(bodyRotation) +
           R"(, "components": [ { "type": "HeadBodyRig", "headConstraint": { "ref": "hc" },
        "turnFactor": )" +
           std::to_string(turnFactor) + R"(, "forwardAxis": ")" + axis + R"(" } ] } ] })";
}

}  // namespace

TEST(HeadBodyRig, TurnsTheStepsShareOfTheWayAndSnapsAtOne) {
    // Facing +z, the head toward +x: 0.02 of the way, then all of it when step time × turnFactor >= 1.
    struct Case {
        float turnFactor;
        float yawAfterOneStep;
    } cases[] = {{1.0f, glm::degrees(std::atan2(0.02f, 0.98f))}, {50.0f, 90.0f}, {80.0f, 90.0f}};
    for (const Case& c : cases) {
        AvatarWorld w(headRig("[0, 90, 0]", c.turnFactor, "blue"));
        w.frames(1);
        EXPECT_NEAR(yaw(w.object("Body").transform()), c.yawAfterOneStep, 1e-3) << c.turnFactor;
    }
}

TEST(HeadBodyRig, KeepsItsOffsetToTheHeadConstraint) {
    AvatarWorld w(headRig("[0, 0, 0]", 1.0f, "blue"));
    w.frames(1);
    w.object("HC").transform().setPosition(Vec3(1.0f, 1.8f, 2.0f));
    w.frames(1);
    const Vec3 p = w.object("Body").transform().position();
    EXPECT_NEAR(p.x, 1.0f, 1e-5);
    EXPECT_NEAR(p.y, 0.2f, 1e-5);  // 1.6 below the constraint, as at the start
    EXPECT_NEAR(p.z, 2.0f, 1e-5);
}

TEST(HeadBodyRig, KeepsItsHeadingWhenTheAxisHasNoHorizontalPart) {
    // Straight down with blue (slow turn and snap), a level head's up axis with green; the body faces 30.
    const std::pair<const char*, std::pair<float, const char*>> cases[] = {
        {"[90, 0, 0]", {1.0f, "blue"}}, {"[90, 0, 0]", {50.0f, "blue"}}, {"[0, 90, 0]", {50.0f, "green"}}};
    for (const auto& [rotation, rig] : cases) {
        AvatarWorld w(headRig(rotation, rig.first, rig.second, "[0, 30, 0]"));
        w.frames(5);
        EXPECT_NEAR(yaw(w.object("Body").transform()), 30.0f, 1e-3) << rotation << " " << rig.second;
    }
}

TEST(HeadBodyRig, GreenAxisTurnsTowardTheHeadsTilt) {
    AvatarWorld w(headRig("[30, 90, 0]", 50.0f, "green"));
    w.frames(1);
    EXPECT_NEAR(yaw(w.object("Body").transform()), 90.0f, 1e-3);
}

namespace {
const char* kWalker = R"({ "objects": [
  { "id": "head", "name": "Head", "position": [0, 1.6, 0] },
  { "name": "Body", "components": [
    { "type": "Animator", "parameters": { "x": 0, "y": 0, "isWalking": false } },
    { "type": "HeadBodyRig", "head": { "VRTarget": { "ref": "head" } } },
    { "type": "WalkingController", "speedMinimum": 0.5 } ] } ] })";

// Moves the head by `step` before each of `n` frames (one physics step each) and returns the animator.
Animator& walk(AvatarWorld& w, Vec3 step, int n) {
    for (int i = 0; i < n; ++i) {
        Transform& head = w.object("Head").transform();
        head.setPosition(head.position() + step);
        w.frames(1);
    }
    return w.component<Animator>("Body");
}
}  // namespace

TEST(WalkingController, ForwardHeadDrivesYTowardOne) {
    AvatarWorld w(kWalker);
    w.frames(1);  // previousPosition taken
    Animator& a = walk(w, Vec3(0.0f, 0.0f, 0.02f), 1);
    EXPECT_NEAR(a.getFloat("y"), 0.3f, 1e-5);
    EXPECT_TRUE(a.getBool("isWalking"));
    walk(w, Vec3(0.0f, 0.0f, 0.02f), 1);
    EXPECT_NEAR(a.getFloat("y"), 0.51f, 1e-5);
    EXPECT_FLOAT_EQ(a.getFloat("x"), 0.0f);
}

TEST(WalkingController, SpeedOfExactlyTheMinimumIsNotWalking) {
    AvatarWorld w(kWalker);
    w.frames(1);
    Animator& a = walk(w, Vec3(0.0f, 0.0f, 0.01f), 1);  // 0.5 m/s, the minimum
    EXPECT_FALSE(a.getBool("isWalking"));
    walk(w, Vec3(0.0f, 0.0f, 0.0101f), 1);
    EXPECT_TRUE(a.getBool("isWalking"));
}

TEST(WalkingController, SidewaysSpeedIsClampedToOne) {
    AvatarWorld w(kWalker);
    w.frames(1);
    Animator& a = walk(w, Vec3(0.06f, 0.0f, 0.0f), 2);  // 3 m/s to the right
    EXPECT_NEAR(a.getFloat("x"), 0.51f, 1e-5);          // 0.3 then 0.51, toward 1 and not 3
    EXPECT_NEAR(a.getFloat("y"), 0.0f, 1e-6);
}

TEST(CharacterLegs, PlantsAFootOnWhatItsRayHitsAndLeavesAMissAsAnimated) {
    // Ground only under the left foot (x < 0), its top 0.3 high.
    AvatarWorld w(R"({ "objects": [
      { "name": "Ground", "position": [-0.5, 0.15, 0], "scale": [1, 0.3, 2],
        "components": [ { "type": "BoxCollider", "size": [1, 1, 1] } ] },
      { "name": "Avatar", "components": [
        { "type": "Animator", "parameters": { "x": 0, "y": 0, "isWalking": false },
          "controller": "animators/avatar-walk.json" },
        { "type": "CharacterLegs", "footOffset": 0.05 } ] } ] })");
    w.frames(2);
    Animator& a = w.component<Animator>("Avatar");
    const Vec3 left = a.getIKPosition(AvatarIKGoal::LeftFoot);
    const Vec3 right = a.getIKPosition(AvatarIKGoal::RightFoot);
    EXPECT_NEAR(left.y, 0.35f, 1e-4);
    EXPECT_FLOAT_EQ(a.getIKPositionWeight(AvatarIKGoal::LeftFoot), 1.0f);
    EXPECT_NEAR(right.y, 0.08f, 0.02f);  // the animated ankle's height
    EXPECT_FLOAT_EQ(a.getIKPositionWeight(AvatarIKGoal::RightFoot), 1.0f);
    // The solve put the left ankle on its goal.
    const auto& skeleton = a.controller->skeleton;
    const Vec3 ankle = Vec3(a.graph().globals()[static_cast<size_t>(skeleton.find("LeftFoot"))][3]);
    EXPECT_NEAR(glm::distance(ankle, left), 0.0f, 1e-3);
}

namespace {
std::string feet(bool ground, const char* extra = "") {
    return std::string(R"({ "objects": [)") +
           (ground ? R"({ "name": "Ground", "position": [0, -0.5, 0], "scale": [20, 1, 20],
                      "components": [ { "type": "BoxCollider", "size": [1, 1, 1] } ] },)"
                   : "") +
           R"(
      { "id": "body", "name": "Body", "position": [0, 1, 0] },
      { "name": "Feet", "children": [
        { "id": "left", "name": "Left", "components": [ { "type": "IKFootSolver", "terrainLayer": ["Default"],
          "body": { "ref": "body" }, "otherFoot": { "ref": "right" }, "footYPosOffset": 0, "stepDistance": 0.25 )" +
           extra + R"( } ] },
        { "id": "right", "name": "Right", "components": [ { "type": "IKFootSolver", "terrainLayer": ["Default"],
          "body": { "ref": "body" }, "otherFoot": { "ref": "left" }, "footYPosOffset": 0, "stepDistance": 0.25 )" +
           extra + R"( } ] } ] } ] })";
}
}  // namespace

TEST(IKFootSolver, StepKindFollowsTheAngleToTheFacing) {
    const std::pair<double, bool> cases[] = {{0.0, true},    {49.0, true},  {50.0, false}, {90.0, false},
                                             {130.0, false}, {131.0, true}, {180.0, true}};
    for (const auto& [degrees, forward] : cases) {
        AvatarWorld w(feet(true));
        w.frames(1);
        const double r = glm::radians(degrees);
        w.object("Body").transform().setPosition(
            Vec3(static_cast<float>(0.5 * std::sin(r)), 1.0f, static_cast<float>(0.5 * std::cos(r))));
        w.frames(1);
        auto& left = w.component<IKFootSolver>("Feet/Left");
        EXPECT_TRUE(left.IsMoving()) << degrees;
        EXPECT_EQ(left.isMovingForward, forward) << degrees;
    }
}

TEST(IKFootSolver, DriftOfExactlyStepDistanceStartsNoStep) {
    AvatarWorld w(feet(true));
    w.frames(1);
    w.object("Body").transform().setPosition(Vec3(0.0f, 1.0f, 0.25f));
    w.frames(1);
    EXPECT_FALSE(w.component<IKFootSolver>("Feet/Left").IsMoving());
    w.object("Body").transform().setPosition(Vec3(0.0f, 1.0f, 0.2502f));
    w.frames(1);
    EXPECT_TRUE(w.component<IKFootSolver>("Feet/Left").IsMoving());
}

TEST(IKFootSolver, FeetDueTogetherStepOneAfterTheOther) {
    AvatarWorld w(feet(true));
    w.frames(1);
    w.object("Body").transform().setPosition(Vec3(0.0f, 1.0f, 0.6f));
    auto& left = w.component<IKFootSolver>("Feet/Left");
    auto& right = w.component<IKFootSolver>("Feet/Right");
    w.frames(1);
    EXPECT_TRUE(left.IsMoving());
    EXPECT_FALSE(right.IsMoving());
    // The step lasts 1 / 4 s (12.5 frames); its highest point is close to stepHeight 0.3 above the line.
    float highest = 0.0f;
    int frames = 1;
    while (left.IsMoving() && frames < 40) {
        EXPECT_FALSE(right.IsMoving());
        w.frames(1);
        ++frames;
        highest = std::max(highest, w.object("Feet/Left").transform().position().y);
    }
    EXPECT_EQ(frames, 13);
    EXPECT_NEAR(highest, 0.3f, 0.005f);
    w.frames(1);
    EXPECT_TRUE(right.IsMoving());
    // The forward step lands stepLength past the ground point, on the ground.
    w.frames(20);
    const Vec3 landed = w.object("Feet/Right").transform().position();
    EXPECT_NEAR(landed.z, 0.8f, 1e-4);
    EXPECT_NEAR(landed.y, 0.0f, 1e-4);
}

TEST(IKFootSolver, RayThatMissesStartsNoStep) {
    AvatarWorld w(feet(false));
    w.frames(1);
    w.object("Body").transform().setPosition(Vec3(0.0f, 1.0f, 1.0f));
    w.frames(3);
    EXPECT_FALSE(w.component<IKFootSolver>("Feet/Left").IsMoving());
    EXPECT_FALSE(w.component<IKFootSolver>("Feet/Right").IsMoving());
}

TEST(AnimateOnInput, SetsEachParameterFromItsActionAndAnEmptyListNothing) {
    AvatarWorld w(R"({ "objects": [
      { "id": "grip", "name": "Grip", "components": [ { "type": "InputAction", "actionName": "Grip",
        "bindings": [ { "axis": "Horizontal", "scale": 0.5 } ] } ] },
      { "id": "a", "name": "Driven", "components": [
        { "type": "Animator", "parameters": { "grip": 0.25 } },
        { "type": "AnimateOnInput", "animator": { "ref": "a" },
          "animationInputs": [ { "animationPropertyName": "grip", "action": { "ref": "grip" } } ] } ] },
      { "id": "b", "name": "Idle", "components": [
        { "type": "Animator", "parameters": { "grip": 0.25 } },
        { "type": "AnimateOnInput", "animator": { "ref": "b" }, "animationInputs": [] } ] } ] })");
    w.world.service<Input>()->setAxis("Horizontal", 1.0f);
    w.frames(1);
    EXPECT_FLOAT_EQ(w.component<Animator>("Driven").getFloat("grip"), 0.5f);
    EXPECT_FLOAT_EQ(w.component<Animator>("Idle").getFloat("grip"), 0.25f);
    w.component<InputAction>("Grip").drive(0.8f);
    w.frames(1);
    EXPECT_FLOAT_EQ(w.component<Animator>("Driven").getFloat("grip"), 0.8f);
}
