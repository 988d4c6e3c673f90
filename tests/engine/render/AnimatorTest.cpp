/*
 * Loads small scenes to check two animation components. Animator takes its named bools and floats
 * from the scene's JSON and keeps them as state that setters change, while LookAtAnimation turns
 * its object when the world steps. Wrong parameter values fail the load, but wrong names at run
 * time only reach the log.
 */
#include <gtest/gtest.h>

#include "RenderWorld.h"
#include "engine/assets/SceneInspector.h"
#include "engine/math/Euler.h"
#include "engine/math/Rotation.h"
#include "engine/render/Animator.h"
#include "engine/render/LookAtAnimation.h"

namespace {

TEST(Animator, ParametersFromTheSceneAreItsState) {
    RenderWorld w;
    MemoryLogSink log;
    w.world.log().addSink(&log);
    Scene& scene = w.load(R"({"objects": [
        {"name": "Item", "components": [{"type": "Animator", "parameters": {"show": true, "x": 0.5, "hide": false}}]}]})");
    auto* a = scene.find("Item")->getComponent<Animator>();
    EXPECT_TRUE(a->getBool("show"));
    EXPECT_FALSE(a->getBool("hide"));
    EXPECT_FLOAT_EQ(a->getFloat("x"), 0.5f);
    a->setBool("show", false);
    a->setFloat("x", -2.0f);
    EXPECT_FALSE(a->getBool("show"));
    EXPECT_FLOAT_EQ(a->getFloat("x"), -2.0f);
    EXPECT_TRUE(log.lines.empty());

    // A name it does not have, or of the other kind, changes nothing and is logged.
    a->setBool("x", true);
    a->setFloat("shine", 1.0f);
    EXPECT_FLOAT_EQ(a->getFloat("x"), -2.0f);
    EXPECT_TRUE(log.contains("Item: Animator has no bool parameter 'x'"));
    EXPECT_TRUE(log.contains("Item: Animator has no float parameter 'shine'"));
    EXPECT_EQ(a->parameters.all().size(), 3u);
    // The inspector prints current values, not the loaded ones, and in the scene's own order:
    // show, x, hide.
    EXPECT_NE(inspectScene(scene, w.registry).find(R"({"show":false,"x":-2.0,"hide":false})"),
              std::string::npos)
        << inspectScene(scene, w.registry);
    // The sink is declared after the world and so is destroyed first. It has to leave the log
    // before that, or the log would keep a dangling pointer.
    w.world.log().removeSink(&log);
}

TEST(Animator, ParametersAreBoolsOrNumbers) {
    RenderWorld w;
    try {
        w.load(
            R"({"objects": [{"name": "Item", "components": [{"type": "Animator", "parameters": {"show": "yes"}}]}]})");
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("parameters.show: expected true, false or a number"),
                  std::string::npos)
            << e.what();
    }
}

TEST(LookAtAnimation, FacesItsTargetTurnedFurtherByTheOffset) {
    RenderWorld w;
    Scene& scene = w.load(R"({"objects": [
        {"id": "t", "name": "Target", "position": [5, 0, 0]},
        {"name": "Head", "components": [{"type": "LookAtAnimation", "target": {"ref": "t"},
                                         "rotationOffset": [0, 0, -10]}]},
        {"name": "Idle", "rotation": [0, 30, 0], "components": [{"type": "LookAtAnimation"}]}]})");
    w.world.step();
    const Transform& head = scene.find("Head")->transform();
    // The head stands at the origin and the target at (5, 0, 0), so facing it means a forward of
    // (1, 0, 0). The offset rolls about that axis and leaves it as it is.
    EXPECT_NEAR(head.forward().x, 1.0f, 1e-5f);
    EXPECT_NEAR(signedRoll(head.rotation()), -10.0f, 1e-3f);
    // With no target the object keeps the rotation its scene gave it.
    EXPECT_LT(angleBetween(scene.find("Idle")->transform().rotation(), fromEuler(Vec3(0, 30, 0))), 1e-3f);
}

}  // namespace
