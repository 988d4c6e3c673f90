/*
 * Runs the rich-text parser over a table of strings and compares the runs it returns, text and
 * colour, with the expected ones. Each row holds the input, the base colour and the runs in order,
 * and one loop checks them all, so a new case needs only a new row.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

namespace {

using RichText::parse;

TEST(RichText, ColourTagsColourTheirRunsAndEverythingElseStaysAsWritten) {
    const Color white(1.0f), half(1, 1, 1, 0.5f);
    const Color green(0, 0.502f, 0, 1), red(1, 0, 0, 1), blue(0, 0, 1, 1);
    struct Case {
        const char* text;
        Color base;
        std::vector<RichText::Run> runs;
    } cases[] = {
        {"plain", white, {{"plain", white}}},
        {"<color=green>ok</color> then", white, {{"ok", green}, {" then", white}}},
        {"<color=red>crash: <color=blue>x</color>!</color>",
         white,
         {{"crash: ", red}, {"x", blue}, {"!", red}}},
        {"<color=#FF000080>a</color>", white, {{"a", Color(1, 0, 0, 128 / 255.0f)}}},
        {"<color=#00f>a</color>",
         white,
         {{"<color=#00f>a</color>", white}}},  // not a colour: shown as written
        {"</color>stray <b>x</b>", white, {{"</color>stray <b>x</b>", white}}},
        {"<color=red>open", white, {{"open", red}}},
        {"<color=blue>a</color>", half, {{"a", Color(0, 0, 1, 0.5f)}}},  // the base alpha carries over
        {"Привет <color=green>мир</color>", white, {{"Привет ", white}, {"мир", green}}},
    };
    for (const Case& c : cases) {
        auto runs = parse(c.text, c.base);
        // Both lists are indexed by the same i below, so their sizes must agree first; a mismatch
        // ends the test there.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text) << c.text;
            // The tolerance lets a rounded table value such as 0.502 match 128 / 255 = 0.50196.
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(runs[i].color[k], c.runs[i].color[k], 1e-3f) << c.text << " run " << i;
        }
    }
}

}  // namespace
