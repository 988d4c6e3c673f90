/*
 * Turns numbers into text in two stages. A magnitude is first reduced to its shortest round-trip
 * digits and a decimal exponent, then the fixed and shortest forms place the point, zeros and sign
 * by working on those digits alone. Rounding is therefore decimal, on characters, not binary.
 * Vectors and colours are built from the fixed form, so they share its rounding and its handling
 * of non-finite values.
 */
#include "engine/core/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace {

// A finite, non-negative number as significant digits d0 d1 d2 ... and the decimal exponent of d0,
// i.e. d0.d1d2... * 10^exponent. Zero is "0" with exponent 0.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// Expects a finite, non-negative magnitude. to_chars without a precision gives the fewest digits
// that identify the value in type F, so 2.675f yields digits "2675" and exponent 0.
template <typename F>
Decimal shortestDecimal(F magnitude) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    Decimal out;
    const std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.') out.digits += text[i];
    }
    // from_chars accepts a minus sign but not a plus, so "e+07" is read from "07" and "e-05" from
    // "-05".
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), out.exponent);
    while (out.digits.size() > 1 && out.digits.back() == '0')
        out.digits.pop_back();
    if (out.digits == "0") out.exponent = 0;
    return out;
}

// Returns true when out already holds the whole text. Callers must check this first, since the
// digit splitting relies on finite input.
template <typename F>
bool formatNonFinite(F value, std::string& out) {
    if (std::isnan(value)) {
        out = "NaN";
        return true;
    }
    if (std::isinf(value)) {
        out = value < 0 ? "-Infinity" : "Infinity";
        return true;
    }
    return false;
}

template <typename F>
std::string fixed(F value, int decimals) {
    std::string out;
    if (formatNonFinite(value, out)) return out;
    if (decimals < 0) decimals = 0;
    const Decimal d = shortestDecimal(std::fabs(value));

    // Digits of round(|value| * 10^decimals): the significant digits down to the last kept place.
    const int kept = d.exponent + 1 + decimals;
    // At kept 0 no digit is copied, yet the first still decides the rounding: 0.5 with 0 decimals
    // becomes "1". When kept is negative, as for 0.001 with 1 decimal (-3 + 1 + 1 = -1), the value
    // lies below half a unit and scaled stays empty.
    std::string scaled;
    if (kept >= 0) {
        for (int i = 0; i < kept; ++i) {
            scaled +=
                static_cast<std::size_t>(i) < d.digits.size() ? d.digits[static_cast<std::size_t>(i)] : '0';
        }
        const bool roundUp = static_cast<std::size_t>(kept) < d.digits.size() &&
                             d.digits[static_cast<std::size_t>(kept)] >= '5';
        if (roundUp) {
            // Carry through trailing nines. 9.99 with 1 decimal keeps "99", which turns into "00"
            // and gains a leading 1: "100", printed as "10.0".
            int i = kept - 1;
            while (i >= 0 && scaled[static_cast<std::size_t>(i)] == '9')
                scaled[static_cast<std::size_t>(i--)] = '0';
            if (i >= 0) {
                ++scaled[static_cast<std::size_t>(i)];
            } else {
                scaled.insert(scaled.begin(), '1');
            }
        }
    }
    const std::size_t width = static_cast<std::size_t>(decimals) + 1;
    // Guarantees at least one digit before the point: 0.05 with 2 decimals has scaled "5", padded
    // to "005" and printed as "0.05".
    if (scaled.size() < width) scaled.insert(0, width - scaled.size(), '0');

    const bool zero = scaled.find_first_not_of('0') == std::string::npos;
    // The sign waits until after rounding, because only then is it known whether any non-zero
    // digit is left.
    if (std::signbit(value) && !zero) out += '-';
    const std::size_t integerDigits = scaled.size() - static_cast<std::size_t>(decimals);
    out.append(scaled, 0, integerDigits);
    if (decimals > 0) {
        out += '.';
        out.append(scaled, integerDigits);
    }
    return out;
}

}  // namespace

// Stays in float: widened to double, 2.675f would be 2.67499995... and round to "2.67" instead of
// "2.68".
std::string formatFixed(float value, int decimals) {
    return fixed(value, decimals);
}

std::string formatFixed(double value, int decimals) {
    return fixed(value, decimals);
}

std::string formatFloat(float value) {
    std::string out;
    if (formatNonFinite(value, out)) return out;
    const Decimal d = shortestDecimal(std::fabs(value));
    if (std::signbit(value) && d.digits != "0") out += '-';

    const int size = static_cast<int>(d.digits.size());
    if (d.exponent >= -4 && d.exponent <= 6) {
        if (d.exponent < 0) {
            out += "0.";
            // The point sits before the digits: 0.00123 has exponent -3, so two zeros precede
            // "123".
            out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
            out += d.digits;
        } else if (size <= d.exponent + 1) {
            out += d.digits;
            // Whole number with its trailing zeros restored: 1200 is digits "12" with exponent 3,
            // so 3 + 1 - 2 = 2 zeros follow.
            out.append(static_cast<std::size_t>(d.exponent + 1 - size), '0');
        } else {
            out.append(d.digits, 0, static_cast<std::size_t>(d.exponent + 1));
            out += '.';
            out.append(d.digits, static_cast<std::size_t>(d.exponent + 1));
        }
        return out;
    }
    out += d.digits[0];
    if (size > 1) {
        out += '.';
        out.append(d.digits, 1);
    }
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "E%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    out += exponent;
    return out;
}

std::string formatBool(bool value) {
    return value ? "True" : "False";
}

std::string formatVector(Vec2 v) {
    return "(" + formatFixed(v.x, 2) + ", " + formatFixed(v.y, 2) + ")";
}

std::string formatVector(Vec3 v) {
    return "(" + formatFixed(v.x, 2) + ", " + formatFixed(v.y, 2) + ", " + formatFixed(v.z, 2) + ")";
}

std::string formatVector(Vec4 v) {
    return "(" + formatFixed(v.x, 2) + ", " + formatFixed(v.y, 2) + ", " + formatFixed(v.z, 2) + ", " +
           formatFixed(v.w, 2) + ")";
}

std::string formatColor(Color c) {
    return "RGBA(" + formatFixed(c.r, 3) + ", " + formatFixed(c.g, 3) + ", " + formatFixed(c.b, 3) + ", " +
           formatFixed(c.a, 3) + ")";
}

std::string formatTimeStamp(const std::tm& time) {
    char text[48];
    std::snprintf(text, sizeof text, "[%02d:%02d:%02d] ", time.tm_hour, time.tm_min, time.tm_sec);
    return text;
}

std::string formatTimeStamp(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    // localtime_r fills the caller's struct, where localtime would use a buffer shared between
    // threads.
    localtime_r(&seconds, &local);
    return formatTimeStamp(local);
}

std::string formatTimeStampNow() {
    return formatTimeStamp(std::chrono::system_clock::now());
}
