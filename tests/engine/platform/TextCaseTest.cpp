/*
 * Checks letter-case conversion and the first-letter test on UTF-8 text against tables of expected
 * strings. The conversions take a locale name, or use the current locale when none is given.
 */
#include "engine/platform/TextCase.h"

#include <gtest/gtest.h>

struct CaseRow {
    const char* text;
    const char* lower;
    const char* upper;
};

TEST(TextCase, ConvertsEveryScriptWithLetterCase) {
    // Upper case can be longer than its source: "straße" has six letters and becomes "STRASSE"
    // with seven, so no caller may count on equal lengths.
    const CaseRow rows[] = {
        {"Rotate UP", "rotate up", "ROTATE UP"},
        {"ЛАМ вам", "лам вам", "ЛАМ ВАМ"},
        {"Ärger Öl", "ärger öl", "ÄRGER ÖL"},
        {"straße", "straße", "STRASSE"},
        {"'bout 1st", "'bout 1st", "'BOUT 1ST"},
        {"नमस्ते", "नमस्ते", "नमस्ते"},  // no letter case
        {"", "", ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(TextCase::toLower(row.text, "en_US"), row.lower) << row.text;
        EXPECT_EQ(TextCase::toUpper(row.text, "en_US"), row.upper) << row.text;
        EXPECT_EQ(TextCase::toLower(row.text), row.lower) << row.text;  // current locale
    }
}

TEST(TextCase, FollowsTheLocaleRules) {
    EXPECT_EQ(TextCase::toLower("I", "tr_TR"), "ı");
    EXPECT_EQ(TextCase::toUpper("i", "tr_TR"), "İ");
    EXPECT_EQ(TextCase::toUpper("i", "en_US"), "I");
}

TEST(TextCase, InvalidUtf8ComesBackUnchanged) {
    // The byte 0xff never occurs in UTF-8. One bad byte refuses the whole string, so even the
    // valid "AB" keeps its capitals.
    const std::string bad = "AB\xff\xfe";
    EXPECT_EQ(TextCase::toLower(bad), bad);
    EXPECT_EQ(TextCase::toUpper(bad), bad);
}

TEST(TextCase, FirstCharacterLowerCaseLetter) {
    const std::pair<const char*, bool> rows[] = {
        {"lamb", true}, {"Lamb", false}, {"лам", true}, {"Лам", false},  {"'bout", false},
        {"1st", false}, {"", false},     {"éa", true},  {"\xff", false},
    };
    for (const auto& [text, lower] : rows)
        EXPECT_EQ(TextCase::startsWithLowerCaseLetter(text), lower) << text;
}
