#include "app/InputScript.h"

#include "app/SessionReader.h"
#include "app/TimelineSink.h"
#include "engine/assets/LoadError.h"
#include "engine/core/Format.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActions.h"

void InputScript::check(World& world) const {
    if (session_.input.empty()) return;
    const Input* input = world.service<Input>();
    if (!input) throw LoadError(session_.file + ": input: this run has no polled input");
    for (size_t i = 0; i < session_.input.size(); ++i) {
        const Json& entry = session_.input[i].value;
        const std::string where = session_.file + ": " + SessionReader::entry("input", i);
        if (entry.contains("axis") && !input->hasAxis(entry["axis"].get<std::string>()))
            throw LoadError(where + ".axis: no axis named '" + entry["axis"].get<std::string>() + "'");
        if (entry.contains("button") && !input->hasButton(entry["button"].get<std::string>()))
            throw LoadError(where + ".button: no button named '" + entry["button"].get<std::string>() + "'");
    }
}

void InputScript::apply(World& world, double now, TimelineSink& timeline) {
    Input* input = world.service<Input>();
    while (next_ < session_.input.size() && session_.input[next_].t <= now + 1e-9) {
        const Json& entry = session_.input[next_++].value;
        if (entry.contains("action")) {
            driveAction(world, entry, now, timeline);
            continue;
        }
        if (!input) continue;
        if (entry.contains("axis")) {
            const std::string name = entry["axis"].get<std::string>();
            const float value = entry["value"].get<float>();
            input->setAxis(name, value);
            timeline.event(now, "input " + name + " " + formatFloat(value));
            continue;
        }
        const bool down = entry["down"].get<bool>();
        if (entry.contains("button")) {
            const std::string name = entry["button"].get<std::string>();
            input->setButton(name, down);
            timeline.event(now, "input " + name + (down ? " down" : " up"));
        } else {
            const int button = entry["mouseButton"].get<int>();
            input->setMouseButton(button, down);
            timeline.event(now, "input mouse " + std::to_string(button) + (down ? " down" : " up"));
        }
    }
}

void InputScript::driveAction(World& world, const Json& entry, double now, TimelineSink& timeline) {
    const std::string name = entry["action"].get<std::string>();
    const float value = entry["value"].get<float>();
    InputActions* actions = world.service<InputActions>();
    InputAction* action = actions ? actions->find(name) : nullptr;
    if (!action) {
        timeline.event(now, "input action " + name + ": no enabled input action of that name in the scene");
        return;
    }
    action->drive(value);
    timeline.event(now, "input action " + name + " " + formatFloat(value));
}
