#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/UiElements.h"

// A plain rectangle of its colour, centred on its object in the object's x-y plane; its size is what the
// components change (a size of 1 is 0.01 of the object's scale).
class Image : public Behaviour {
public:
    Vec2 size{100.0f, 100.0f};
    Color color{1.0f};

    static void describe(TypeBuilder<Image>& t) {
        t.field("size", &Image::size).field("color", &Image::color);
    }

    Enrolment* enrolment() const override { return world().service<UiElements>(); }
};
