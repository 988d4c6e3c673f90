#pragma once

#include <span>

#include "engine/math/MathTypes.h"

// The weights of motions placed at points of a blend space for the blend position p (gradient band
// interpolation): a motion weighs 1 at its own point and falls off linearly toward each of the others;
// the weights add up to 1. Works for one-dimensional spaces too (points on the x axis).
void blendWeights(std::span<const Vec2> points, Vec2 p, std::span<float> out);
