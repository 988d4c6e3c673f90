#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/math/MathTypes.h"

// A plain on-screen rectangle; its size is what the components change.
class Image : public Behaviour {
public:
    Vec2 size{100.0f, 100.0f};
    Color color{1.0f};

    static void describe(TypeBuilder<Image>& t) {
        t.field("size", &Image::size).field("color", &Image::color);
    }
};
