#include "engine/input/InputActions.h"

#include "engine/input/InputAction.h"

void InputActions::enrol(Component& c) {
    if (auto* a = dynamic_cast<InputAction*>(&c)) list_.add(*a);
}

void InputActions::leave(Component& c) {
    if (auto* a = dynamic_cast<InputAction*>(&c)) list_.remove(*a);
}

InputAction* InputActions::find(std::string_view name) {
    InputAction* found = nullptr;
    list_.forEach([&](InputAction& a) {
        if (!found && a.actionName == name) found = &a;
    });
    return found;
}
