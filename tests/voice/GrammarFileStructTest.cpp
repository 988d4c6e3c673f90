#include "voice/GrammarFileStruct.h"

#include <gtest/gtest.h>

struct JsgfRow {
    std::vector<std::string> commands;
    std::string text;
};

TEST(GrammarFileStruct, JsgfTextIsOneLineWithOneAlternativePerCommand) {
    const JsgfRow rows[] = {
        {{}, "#JSGF V1.0;grammar commands;public <command> = ;"},
        {{"lamb"}, "#JSGF V1.0;grammar commands;public <command> = (lamb);"},
        {{"lamb", "rom"}, "#JSGF V1.0;grammar commands;public <command> = (lamb) | (rom);"},
        {{"rotate up", "rotate  down"},
         "#JSGF V1.0;grammar commands;public <command> = (rotate up) | (rotate  down);"},
    };
    for (const auto& row : rows) {
        GrammarFileStruct grammar{"main", row.commands};
        EXPECT_EQ(grammar.toString(), row.text) << ::testing::PrintToString(row.commands);
    }
}

TEST(GrammarFileStruct, NameDoesNotAppearInTheText) {
    GrammarFileStruct a{"main", {"lamb"}};
    GrammarFileStruct b{"other", {"lamb"}};
    EXPECT_EQ(a.toString(), b.toString());
}

// A command with a word holding a character JSGF gives a meaning is left out of the text: written as a
// quoted token, its word would never be found in a pronunciation dictionary. So is a command without a
// word ("()" is no alternative). Neither can add alternatives, rules or comments to the grammar.
TEST(GrammarFileStruct, CommandsThatAreNoPlainWordsAreLeftOut) {
    const std::string head = "#JSGF V1.0;grammar commands;public <command> = ";
    struct Row {
        std::vector<std::string> commands;
        std::string text;
        std::vector<std::string> unwritable;
    };
    const Row rows[] = {
        {{"up | down", "lamb"}, head + "(lamb);", {"up | down"}},
        {{"a|b", "stop; public <x> = go"}, head + ";", {"a|b", "stop; public <x> = go"}},
        {{"(open)", "close*", "more+", "a/b", "//c", "x=y"},
         head + ";",
         {"(open)", "close*", "more+", "a/b", "//c", "x=y"}},
        {{"say \"hi\"", "back\\slash", "[maybe]", "{tag}"},
         head + ";",
         {"say \"hi\"", "back\\slash", "[maybe]", "{tag}"}},
        {{"rotate\tup", "two\nlines", "home"}, head + "(home);", {"rotate\tup", "two\nlines"}},
        {{"don't", "o'clock"}, head + "(don't) | (o'clock);", {}},
        {{"", "lamb", "   "}, head + "(lamb);", {}},
        {{"", " "}, head + ";", {}},
    };
    for (const auto& row : rows) {
        GrammarFileStruct grammar{"main", row.commands};
        EXPECT_EQ(grammar.toString(), row.text) << ::testing::PrintToString(row.commands);
        EXPECT_EQ(grammar.unwritableCommands(), row.unwritable) << ::testing::PrintToString(row.commands);
    }
}

struct ReplaceRow {
    std::vector<std::string> commands;
    std::string from, to;
    std::vector<std::string> after;
};

TEST(GrammarFileStruct, ReplaceChangesEveryOccurrenceInEveryCommand) {
    const ReplaceRow rows[] = {
        {{"rotate a"}, "a", "A", {"rotAte A"}},
        {{"lamb rom", "rom rom", "drum"}, "rom", "ROM", {"lamb ROM", "ROM ROM", "drum"}},
        {{"Lamb"}, "lamb", "LAMB", {"Lamb"}},  // letter case significant
        {{"aaa"}, "aa", "b", {"ba"}},          // left to right, no overlaps
        {{"up"}, "up", "upup", {"upup"}},      // the replacement is not searched again
        {{"up"}, "", "x", {"up"}},             // nothing to look for
        {{}, "a", "b", {}},
    };
    for (const auto& row : rows) {
        GrammarFileStruct grammar{"g", row.commands};
        EXPECT_TRUE(grammar.replace(row.from, row.to));
        EXPECT_EQ(grammar.commands, row.after) << row.from << " -> " << row.to;
    }
}
