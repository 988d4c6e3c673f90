/*
 * Pins the exact text returned by the formatters for fixed decimals, shortest floats, flags,
 * vectors, colours and time stamps, mostly through tables of input and expected string. Whole
 * strings are compared, so a change in padding, sign, letter case or exponent style fails here.
 * Vector components follow the fixed-decimal rules at two decimals and colours are shown with
 * three.
 */
#include "engine/core/Format.h"

#include <gtest/gtest.h>

#include <limits>
#include <regex>

// A carry may add a digit, as in 9.995 at 2 decimals giving "10.00". A result that rounds to zero
// loses its minus sign, so -0.4 at 0 decimals is "0", and a negative number of decimals counts as
// 0.
TEST(Format, FixedDecimalsRoundHalvesAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {0.0, 0, "0"},
        {0.0, 2, "0.00"},
        {3.0, 1, "3.0"},
        {0.125, 2, "0.13"},
        {0.124, 2, "0.12"},
        {0.5, 0, "1"},
        {1.5, 0, "2"},
        {2.5, 0, "3"},
        {-0.5, 0, "-1"},
        {-2.5, 0, "-3"},
        {-0.125, 2, "-0.13"},
        {9.995, 2, "10.00"},
        {-9.96, 1, "-10.0"},
        {0.05, 1, "0.1"},
        {0.004, 1, "0.0"},
        {0.0004, 0, "0"},
        {-0.001, 2, "0.00"},
        {-0.4, 0, "0"},
        {-0.0, 1, "0.0"},
        {1234567.891, 2, "1234567.89"},
        {1e20, 0, "100000000000000000000"},
        {1e-7, 3, "0.000"},
        {7.0, -1, "7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatFixed(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
    }
}

TEST(Format, FixedRoundsTheShortestFormOfAFloat) {
    // 2.675f is stored as 2.67499995..., but it reads as 2.675 and so rounds up.
    EXPECT_EQ(formatFixed(2.675f, 2), "2.68");
    EXPECT_EQ(formatFixed(1.005f, 2), "1.01");
    EXPECT_EQ(formatFixed(0.1f, 3), "0.100");
    EXPECT_EQ(formatFixed(16777216.0f, 1), "16777216.0");
    EXPECT_EQ(formatFixed(-1.25f, 1), "-1.3");
    EXPECT_EQ(formatFixed(42, 1), "42.0");
}

TEST(Format, NonFiniteNumbers) {
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(formatFixed(std::numeric_limits<double>::quiet_NaN(), 2), "NaN");
    EXPECT_EQ(formatFixed(inf, 2), "Infinity");
    EXPECT_EQ(formatFixed(-inf, 0), "-Infinity");
    EXPECT_EQ(formatFloat(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(formatFloat(-inf), "-Infinity");
}

TEST(Format, ShortestRoundTripFloat) {
    struct Case {
        float value;
        const char* text;
    };
    // Plain notation runs from 0.0001 to just below 1e7: 1234567 is printed in full, 1e7 becomes
    // "1E+07". The exponent carries a sign and at least two digits, and both zeros print as "0".
    const Case cases[] = {
        {0.0f, "0"},
        {-0.0f, "0"},
        {1.0f, "1"},
        {-2.0f, "-2"},
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {1.0f / 3.0f, "0.33333334"},
        {123456.7f, "123456.7"},
        {1234567.0f, "1234567"},
        {1e7f, "1E+07"},
        {12345678.0f, "1.2345678E+07"},
        {0.0001f, "0.0001"},
        {1e-5f, "1E-05"},
        {-1.5e-5f, "-1.5E-05"},
        {3.4028235e38f, "3.4028235E+38"},
        {1e-45f, "1E-45"},
        {100.25f, "100.25"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatFloat(c.value), c.text);
    }
}

TEST(Format, FlagsVectorsAndColours) {
    EXPECT_EQ(formatBool(true), "True");
    EXPECT_EQ(formatBool(false), "False");
    EXPECT_EQ(formatVector(Vec3(6.0f, 4.0f, 1.0f)), "(6.00, 4.00, 1.00)");
    // Each component is rounded as formatFixed does it: -0.001 becomes 0.00 without a sign, and
    // 2.675f goes up to 2.68.
    EXPECT_EQ(formatVector(Vec3(-0.001f, 2.675f, -12.5f)), "(0.00, 2.68, -12.50)");
    EXPECT_EQ(formatVector(Vec2(1.0f, -1.0f)), "(1.00, -1.00)");
    EXPECT_EQ(formatVector(Vec4(0.0f, 0.5f, 1.0f, 2.0f)), "(0.00, 0.50, 1.00, 2.00)");
    EXPECT_EQ(formatColor(Color(1.0f, 0.0f, 0.0f, 1.0f)), "RGBA(1.000, 0.000, 0.000, 1.000)");
}

TEST(Format, TimeStamp) {
    std::tm time{};
    time.tm_hour = 7;
    time.tm_min = 5;
    time.tm_sec = 9;
    EXPECT_EQ(formatTimeStamp(time), "[07:05:09] ");
    time.tm_hour = 23;
    time.tm_min = 59;
    time.tm_sec = 58;
    EXPECT_EQ(formatTimeStamp(time), "[23:59:58] ");
    // The current time is not known here, so only the shape is matched. [0-6] for the seconds
    // leaves room for the 60 of a leap second.
    EXPECT_TRUE(std::regex_match(formatTimeStampNow(), std::regex(R"(\[[0-2]\d:[0-5]\d:[0-6]\d\] )")));
}
