#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/input/InputBinding.h"

// A named input action read as a float: the value of whichever of its bindings moves furthest from 0 now,
// or, once a session drives the action by name, the value it was given (until it is released). Actions of
// the live scene are listed by name in the world's InputActions.
class InputAction : public Behaviour {
public:
    std::string actionName;
    std::vector<InputBinding> bindings;

    float readValue() const;
    void drive(float value) { driven_ = value; }
    void release() { driven_.reset(); }

    Enrolment* enrolment() const override;

    static void describe(TypeBuilder<InputAction>& t) {
        t.field("actionName", &InputAction::actionName).field("bindings", &InputAction::bindings);
    }

private:
    std::optional<float> driven_;
};
