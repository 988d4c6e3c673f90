#pragma once

#include <string_view>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/render/AnimatorParameters.h"

// Drives an object's animation from named parameters (bools and floats). The parameters are the state:
// a scene gives their defaults, components set and read them. Setting or reading a parameter the
// animator does not have (by that name and kind) logs a warning and changes nothing.
class Animator : public Behaviour {
public:
    AnimatorParameters parameters;

    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;

    static void describe(TypeBuilder<Animator>& t) { t.field("parameters", &Animator::parameters); }

private:
    void missing(std::string_view name, const char* kind) const;
};
