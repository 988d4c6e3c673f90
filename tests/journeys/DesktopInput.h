#pragma once

#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"

// Presses mouse buttons in the input step of the next frame, as a desktop would.
struct DesktopInput {
    World& world;
    std::vector<int> pending;

    explicit DesktopInput(World& w) : world(w) {
        world.addFrameHook(FramePhase::Input, HookOrder::Tracking, [this](float) {
            Input& input = *world.service<Input>();
            for (int b : pending) {
                input.setMouseButton(b, true);
                input.setMouseButton(b, false);
            }
            pending.clear();
        });
    }
    void click(std::vector<int> buttons) {
        pending = std::move(buttons);
        world.step();
    }
    Input& input() { return *world.service<Input>(); }
};
