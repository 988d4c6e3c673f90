#include "engine/input/InputAction.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"

float InputAction::readValue() const {
    if (driven_) return *driven_;
    const Input* input = world().service<Input>();
    if (!input) return 0.0f;
    float value = 0.0f;
    for (const InputBinding& b : bindings) {
        float v = 0.0f;
        if (!b.axis.empty()) v = input->getAxis(b.axis) * b.scale;
        if (!b.button.empty() && input->getButton(b.button)) v = b.scale;
        if (std::abs(v) > std::abs(value)) value = v;
    }
    return value;
}

Enrolment* InputAction::enrolment() const {
    return world().service<InputActions>();
}
