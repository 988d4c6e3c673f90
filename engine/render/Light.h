#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/math/MathTypes.h"
#include "engine/render/RenderScene.h"

// A point light at its object's position: it lights the lit shaders within range, fading to nothing at
// the range.
class Light : public Behaviour {
public:
    float intensity = 1.0f;
    Color color{1.0f};
    float range = 10.0f;

    static void describe(TypeBuilder<Light>& t) {
        t.field("intensity", &Light::intensity).field("color", &Light::color).field("range", &Light::range);
    }

    Enrolment* enrolment() const override { return world().service<RenderScene>(); }
};
