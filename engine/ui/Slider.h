#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"

// A slider's range and value (a level meter on screen).
class Slider : public Behaviour {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;

    static void describe(TypeBuilder<Slider>& t) {
        t.field("minValue", &Slider::minValue)
            .field("maxValue", &Slider::maxValue)
            .field("value", &Slider::value);
    }
};
