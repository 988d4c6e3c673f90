#include <gtest/gtest.h>

#include "VesperhallWorld.h"
#include "engine/math/Euler.h"
#include "engine/ui/Dropdown.h"
#include "voice/Controller.h"
#include "voice/GetAvailableMicrophones.h"

namespace {

using Strings = std::vector<std::string>;

// The two rotations turn each axis to the same direction.
bool sameRotation(Quat a, Quat b) {
    for (Vec3 axis : {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)})
        if (glm::length(a * axis - b * axis) > 1e-5f) return false;
    return true;
}

// Each phrase, then ten frames: the turn in euler degrees (0.5 degrees a frame about its own axis).
TEST(Controller, PhrasesTurnTheObject) {
    const struct {
        Strings phrases;
        Vec3 turned;
    } cases[] = {
        // 5 degrees up, then 5 to the left about the tilted y axis
        {{"rotate up", "rotate to the left"}, {4.980925f, 5.019002f, 0.436880f}},
        {{"rotate up"}, {5, 0, 0}},
        {{"rotate down"}, {-5, 0, 0}},
        {{"rotate to the left"}, {0, 5, 0}},
        {{"rotate to the right"}, {0, -5, 0}},
        {{"please rotate up now"}, {5, 0, 0}},             // contained in the phrase
        {{"rotate up and stop"}, {0, 0, 0}},               // the stop test comes last
        {{"rotate down and rotate up"}, {-5, 0, 0}},       // down is tested after up
        {{"rotate up", "hello"}, {10, 0, 0}},              // no command: the turn goes on
        {{"rotate up", "Rotate down"}, {10, 0, 0}},        // letter case counts
        {{"rotate up", "stop", "rotate up"}, {10, 0, 0}},  // stopped for ten frames in between
    };
    for (const auto& c : cases) {
        VesperhallWorld w;
        auto* controller = w.scene->createObject("Cube")->addComponent<Controller>();
        for (const std::string& phrase : c.phrases) {
            controller->onReceiveRecognitionResult(phrase);
            for (int i = 0; i < 10; ++i)
                w.frame();
        }
        EXPECT_TRUE(sameRotation(controller->transform().localRotation(), fromEuler(c.turned)))
            << ::testing::PrintToString(c.phrases);
    }
}

// The commands are scene fields.
TEST(Controller, CommandsAreSetInTheScene) {
    VesperhallWorld w;
    auto* controller = w.scene->createObject("Cube")->addComponent<Controller>();
    controller->CmdRotateUp = "up";
    controller->onReceiveRecognitionResult("rotate up");
    w.frame();
    EXPECT_TRUE(sameRotation(controller->transform().localRotation(), fromEuler(Vec3(0.5f, 0, 0))));
}

// The dropdown's options become the capture devices, in order.
TEST(GetAvailableMicrophones, FillsTheDropdownWithTheDevices) {
    const struct {
        Strings devices;
        Strings options;
    } cases[] = {{{"Desk microphone", "Headset"}, {"Desk microphone", "Headset"}}, {{}, {}}};
    for (const auto& c : cases) {
        VesperhallWorld w(VesperhallWorld::Player::Desktop, c.devices);
        SceneObject* object = w.scene->createObject("Microphones");
        auto* dropdown = object->addComponent<Dropdown>();
        dropdown->options = {"old"};
        object->addComponent<GetAvailableMicrophones>();
        EXPECT_EQ(dropdown->options, Strings{"old"}) << "before its first frame";
        w.frame();
        EXPECT_EQ(dropdown->options, c.options);
    }
    VesperhallWorld w;
    w.scene->createObject("Alone")->addComponent<GetAvailableMicrophones>();
    w.frame();  // no dropdown: nothing to fill
}

}  // namespace
