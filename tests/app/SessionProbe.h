#pragma once

#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Logger.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

// A component for session tests: methods a session calls (one switches the engine log), a static, a line
// logged every frame while chatty, and what it reads of the polled input each frame.
class SessionProbe : public Behaviour {
public:
    bool chatty = false;
    float horizontal = 0.0f;  // the "Horizontal" axis of the last frame
    int jumps = 0;            // frames in which "Jump" went down
    int clicks = 0;           // frames in which mouse button 0 went down
    static int count;

    void say(std::string text) { log().info(text); }
    void load(int index) { world().scenes().loadScene(index); }
    void remove(std::string path) {
        if (SceneObject* target = scene().find(path)) destroy(*target);
    }
    void switchLog(bool on) { world().log().setEnabled(on); }
    static void countUp() { ++count; }

    static void describe(TypeBuilder<SessionProbe>& t) {
        t.field("chatty", &SessionProbe::chatty)
            .field("horizontal", &SessionProbe::horizontal)
            .field("jumps", &SessionProbe::jumps)
            .field("clicks", &SessionProbe::clicks)
            .method("Say", &SessionProbe::say)
            .method("Load", &SessionProbe::load)
            .method("Remove", &SessionProbe::remove)
            .method("SwitchLog", &SessionProbe::switchLog)
            .staticField("count", &SessionProbe::count, 0)
            .staticMethod("CountUp", &SessionProbe::countUp);
    }

protected:
    void update() override {
        if (chatty) log().info("tick");
        if (const Input* input = world().service<Input>()) {
            horizontal = input->getAxis("Horizontal");
            jumps += input->getButtonDown("Jump") ? 1 : 0;
            clicks += input->getMouseButtonDown(0) ? 1 : 0;
        }
    }
};
