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

// Words holding JSGF operators or quotes become quoted tokens, so a command can never add alternatives,
// rules or comments to the grammar; commands without a word are left out.
TEST(GrammarFileStruct, SpecialCharactersStayInsideTheirWord) {
    const std::string head = "#JSGF V1.0;grammar commands;public <command> = ";
    const JsgfRow rows[] = {
        {{"up | down"}, head + "(up \"|\" down);"},
        {{"a|b"}, head + "(\"a|b\");"},
        {{"stop; public <x> = go"}, head + "(\"stop;\" public \"<x>\" \"=\" go);"},
        {{"(open) close*", "more+ a/b //c"}, head + "(\"(open)\" \"close*\") | (\"more+\" \"a/b\" \"//c\");"},
        {{"say \"hi\"", "back\\slash"}, head + "(say \"\\\"hi\\\"\") | (\"back\\\\slash\");"},
        {{"[maybe] {tag}"}, head + "(\"[maybe]\" \"{tag}\");"},
        {{"don't", "o'clock"}, head + "(don't) | (o'clock);"},
        {{"", "lamb", "   "}, head + "(lamb);"},
        {{"", " "}, head + ";"},
    };
    for (const auto& row : rows) {
        GrammarFileStruct grammar{"main", row.commands};
        EXPECT_EQ(grammar.toString(), row.text) << ::testing::PrintToString(row.commands);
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
