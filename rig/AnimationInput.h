#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/input/InputAction.h"

// An animator float parameter and the input action whose value it takes.
class AnimationInput {
public:
    std::string animationPropertyName;
    Ref<InputAction> action;

    template <class Builder>
    static void describe(Builder& t) {
        t.field("animationPropertyName", &AnimationInput::animationPropertyName)
            .field("action", &AnimationInput::action);
    }
};
