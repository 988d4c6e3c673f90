#pragma once

#include <string>

#include "engine/core/Format.h"

// The scene checks of the physics components: what is wrong with a value, or an empty text.
inline std::string mustNotBeNegative(float value) {
    return value >= 0.0f ? std::string() : "must not be negative, got " + formatFloat(value);
}
