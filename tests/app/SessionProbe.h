#pragma once

#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Logger.h"
#include "engine/core/Scene.h"

// A component for session tests: methods a session calls (one switches the engine log), a static, and a
// line logged every frame while chatty.
class SessionProbe : public Behaviour {
public:
    bool chatty = false;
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
    }
};
