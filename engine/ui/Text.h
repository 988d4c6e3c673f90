#pragma once

#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/UiElements.h"

// A text label. Rich-text colour tags ("<color=green>...</color>") stay in the text as written; the
// renderer reads them when it draws. Lines are left-aligned in a block centred on the object, the first
// line at the top. In the world (the default) the block lies in the object's x-y plane, read from its -z
// side, and a font size of 1 is 0.01 of the object's scale; in screen space the object's local x and y
// place the block in pixels from the centre of each eye's picture (y up) and the font size is in pixels.
class Text : public Behaviour {
public:
    std::string text;
    float fontSize = 14.0f;
    Color color{1.0f};
    bool screenSpace = false;

    static void describe(TypeBuilder<Text>& t) {
        t.field("text", &Text::text)
            .field("fontSize", &Text::fontSize)
            .field("color", &Text::color)
            .field("screenSpace", &Text::screenSpace);
    }

    Enrolment* enrolment() const override { return world().service<UiElements>(); }
};
