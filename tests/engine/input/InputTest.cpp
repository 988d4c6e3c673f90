#include <gtest/gtest.h>

#include "engine/core/Logger.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace {

TEST(Input, ButtonsGoDownAndUpForOneFrame) {
    World world;
    Input& input = world.addService(std::make_unique<Input>(world));
    EXPECT_TRUE(input.setButton(Input::kJump, true));
    EXPECT_TRUE(input.getButton("Jump"));
    EXPECT_TRUE(input.getButtonDown("Jump"));
    world.step();  // the frame's start ends the press; the button stays held
    EXPECT_TRUE(input.getButton("Jump"));
    EXPECT_FALSE(input.getButtonDown("Jump"));
    input.setButton("Jump", true);  // still held: no new press
    EXPECT_FALSE(input.getButtonDown("Jump"));
    input.setButton("Jump", false);
    EXPECT_TRUE(input.getButtonUp("Jump"));
    EXPECT_FALSE(input.getButton("Jump"));
    world.step();
    EXPECT_FALSE(input.getButtonUp("Jump"));
}

TEST(Input, AClickWithinOneFrameStillReadsAsGoneDown) {
    Input input;
    input.setMouseButton(0, true);
    input.setMouseButton(0, false);
    EXPECT_TRUE(input.getMouseButtonDown(0));
    EXPECT_TRUE(input.getMouseButtonUp(0));
    EXPECT_FALSE(input.getMouseButton(0));
    EXPECT_FALSE(input.getMouseButtonDown(1));
    input.beginFrame();
    EXPECT_FALSE(input.getMouseButtonDown(0));
    // Buttons out of range are refused and read as up.
    EXPECT_FALSE(input.setMouseButton(3, true));
    EXPECT_FALSE(input.setMouseButton(-1, true));
    EXPECT_FALSE(input.getMouseButtonDown(3));
}

TEST(Input, AxesHoldTheirValueUntilWritten) {
    Input input;
    for (const char* name : {"Mouse X", "Mouse Y", "Horizontal", "Vertical"}) {
        EXPECT_EQ(input.getAxis(name), 0.0f) << name;
        EXPECT_TRUE(input.setAxis(name, -0.5f)) << name;
    }
    input.beginFrame();
    EXPECT_EQ(input.getAxis("Horizontal"), -0.5f);
    EXPECT_EQ(input.getAxis("Mouse Y"), -0.5f);
}

TEST(Input, NamesAddedLaterAndNamesThatAreNotThere) {
    World world;
    MemoryLogSink lines;
    world.log().addSink(&lines);
    Input input(world);
    EXPECT_FALSE(input.setAxis("Grip", 1.0f));
    EXPECT_FALSE(input.hasAxis("Grip"));
    EXPECT_EQ(input.getAxis("Grip"), 0.0f);
    EXPECT_EQ(input.getAxis("Grip"), 0.0f);
    EXPECT_FALSE(input.getButtonDown("Fire"));
    EXPECT_EQ(lines.count("Input: no axis named 'Grip'"), 1);
    EXPECT_EQ(lines.count("Input: no button named 'Fire'"), 1);
    input.addAxis("Grip");
    input.addAxis("Grip");
    input.addButton("Fire");
    EXPECT_TRUE(input.setAxis("Grip", 0.75f));
    EXPECT_EQ(input.getAxis("Grip"), 0.75f);
    EXPECT_TRUE(input.setButton("Fire", true));
    EXPECT_TRUE(input.getButtonDown("Fire"));
    EXPECT_EQ(input.axisNames().size(), 5u);
    EXPECT_EQ(input.buttonNames(), (std::vector<std::string>{"Jump", "Fire"}));
    world.log().removeSink(&lines);
}

}  // namespace
