#pragma once

#include <chrono>
#include <concepts>
#include <ctime>
#include <string>

#include "engine/math/MathTypes.h"

// Text forms of numbers, flags, vectors and clock times for on-screen and log texts. Every form is
// culture-invariant (a '.' decimal point, no grouping) and comes out the same on every machine.
//
// Not-a-number prints as "NaN", infinities as "Infinity" and "-Infinity", in every form below.

// Fixed decimals: decimals 0 gives "3", 1 gives "3.0", 2 gives "3.00". The number is rounded from its
// shortest round-trip decimal form, halves away from zero, so 2.675f gives "2.68" and -0.5 gives "-1". A
// value that rounds to zero prints without a minus sign (-0.001 with 2 decimals gives "0.00"). Negative
// decimals count as 0.
std::string formatFixed(float value, int decimals);
std::string formatFixed(double value, int decimals);
template <std::integral T>
std::string formatFixed(T value, int decimals) {
    return formatFixed(static_cast<double>(value), decimals);
}

// The shortest text that reads back to the same float: "0.1", "123456.7", "-2". Scientific form when the
// decimal exponent is below -4 or above 6, with at least two exponent digits: "1E-05", "1.5E+07".
// Negative zero prints as "0".
std::string formatFloat(float value);

// "True" or "False".
std::string formatBool(bool value);

// Components with two decimals: "(6.00, 4.00)", "(6.00, 4.00, 1.00)", "(6.00, 4.00, 1.00, 0.50)".
std::string formatVector(Vec2 v);
std::string formatVector(Vec3 v);
std::string formatVector(Vec4 v);

// Channels with three decimals: "RGBA(1.000, 0.000, 0.000, 1.000)".
std::string formatColor(Color c);

// Clock time of day as "[HH:mm:ss] " (24-hour clock, trailing space), the prefix of on-screen log lines.
std::string formatTimeStamp(const std::tm& time);
std::string formatTimeStamp(std::chrono::system_clock::time_point time);  // in local time
std::string formatTimeStampNow();                                         // the current local time
