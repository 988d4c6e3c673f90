/*
 * Checks which camera Camera::main picks as objects and components are switched on and off between
 * calls.
 */
#include <gtest/gtest.h>

#include "RenderWorld.h"
#include "engine/render/Camera.h"

namespace {

TEST(Camera, TheMainCameraIsTheFirstEnabledOneTaggedMainCameraOnAnActiveObject) {
    RenderWorld w;
    w.world.addService(std::make_unique<Cameras>());
    Scene& scene = w.load(R"({"objects": [
        {"name": "Mirror", "components": [{"type": "Camera"}]},
        {"name": "Off", "tag": "MainCamera", "active": false, "components": [{"type": "Camera"}]},
        {"name": "Head", "tag": "MainCamera", "components": [{"type": "Camera", "stereo": true}]},
        {"name": "Spare", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})");
    Camera* head = scene.find("Head")->getComponent<Camera>();
    // Mirror is first but has no tag, and Off has the tag but is inactive, so the third object
    // wins.
    EXPECT_EQ(Camera::main(w.world), head);
    EXPECT_TRUE(head->stereo);
    head->setEnabled(false);
    EXPECT_EQ(Camera::main(w.world), scene.find("Spare")->getComponent<Camera>());
    // Activating Off changes the answer at once, without a step of the world.
    scene.find("Off")->setActive(true);  // earlier in scene order
    EXPECT_EQ(Camera::main(w.world), scene.find("Off")->getComponent<Camera>());
}

}  // namespace
