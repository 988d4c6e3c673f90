#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/assets/Json.h"

// Numbers of a document as the fields hold them. A value the type cannot hold is none: never wrapped,
// never cast out of range.

// A whole number that I holds (also written as 3.0); none otherwise.
template <class I>
requires std::is_integral_v<I> &&(!std::is_same_v<I, bool>)std::optional<I> wholeNumber(const Json& j) {
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (!std::in_range<I>(u)) return std::nullopt;
        return static_cast<I>(u);
    }
    if (j.is_number_integer()) {
        const auto s = j.get<std::int64_t>();
        if (!std::in_range<I>(s)) return std::nullopt;
        return static_cast<I>(s);
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // [lo, hi) are exactly the doubles whose whole part I holds.
        const double hi = std::ldexp(1.0, std::numeric_limits<I>::digits);
        const double lo = std::is_signed_v<I> ? -hi : 0.0;
        if (!(d >= lo && d < hi) || d != std::trunc(d)) return std::nullopt;
        return static_cast<I>(d);
    }
    return std::nullopt;
}

// "a whole number from -2147483648 to 2147483647"
template <class I>
std::string wholeNumberRange() {
    return "a whole number from " + std::to_string(std::numeric_limits<I>::min()) + " to " +
           std::to_string(std::numeric_limits<I>::max());
}

// A number within the range of a float; none otherwise.
inline std::optional<float> floatNumber(const Json& j) {
    if (!j.is_number()) return std::nullopt;
    const double d = j.get<double>();
    if (!(std::fabs(d) <= static_cast<double>(FLT_MAX))) return std::nullopt;
    return static_cast<float>(d);
}
