#pragma once

#include <string>

// Where an input action takes its value from: an axis of the polled input (the mouse's "Mouse X" and
// "Mouse Y", the keys' "Horizontal" and "Vertical", ...) or a button (held: 1, else 0), times scale.
class InputBinding {
public:
    std::string axis;
    std::string button;
    float scale = 1.0f;

    template <class Builder>
    static void describe(Builder& t) {
        t.field("axis", &InputBinding::axis)
            .field("button", &InputBinding::button)
            .field("scale", &InputBinding::scale);
    }
};
