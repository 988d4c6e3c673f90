#pragma once

#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/math/MathTypes.h"

// A text label. Rich-text colour tags ("<color=green>...</color>") stay in the text as written; the
// renderer reads them when it draws.
class Text : public Behaviour {
public:
    std::string text;
    float fontSize = 14.0f;
    Color color{1.0f};

    static void describe(TypeBuilder<Text>& t) {
        t.field("text", &Text::text).field("fontSize", &Text::fontSize).field("color", &Text::color);
    }
};
