/*
 * Checks that the renderer which draws nothing still calls beforeRender and afterRender around
 * each enabled camera, so that behaviours relying on them run without a display.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"

namespace {

std::vector<std::string> calls;

class Watcher : public Behaviour {
protected:
    void beforeRender(Camera& c) override { calls.push_back("before " + c.gameObject().name()); }
    void afterRender(Camera& c) override { calls.push_back("after " + c.gameObject().name()); }
};

TEST(NullRenderer, EveryEnabledCameraGetsItsRenderMomentsInSceneOrderEachFrame) {
    RenderWorld w;
    w.world.addService(std::make_unique<Cameras>());
    // Registered under the RenderService interface, which is also the type the lookup at the end
    // asks for.
    w.world.addService<RenderService>(std::make_unique<NullRenderer>(w.world));
    Scene& scene = w.world.scenes().createScene("s");
    scene.createObject("Head")->addComponent<Camera>();
    scene.createObject("Off")->addComponent<Camera>()->setEnabled(false);
    scene.createObject("Spy")->addComponent<Camera>();
    scene.createObject("Watcher")->addComponent<Watcher>();
    calls.clear();
    w.world.step();
    // One camera's pair is complete before the next camera begins, and the disabled one gets
    // neither call.
    EXPECT_EQ(calls, (std::vector<std::string>{"before Head", "after Head", "before Spy", "after Spy"}));
    EXPECT_FALSE(w.world.service<RenderService>()->draws());
}

}  // namespace
