#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/ui/UiElements.h"

// A slider's range and value (a level meter), drawn as a bar of 160 x 16 filled to the value, centred on
// its object in the object's x-y plane (a size of 1 is 0.01 of the object's scale).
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

    Enrolment* enrolment() const override { return world().service<UiElements>(); }
};
