/*
 * Checks the full English dictionary made at build time, first as raw text and then through
 * getWordsPhones. The text comes from the program's default resource roots instead of a folder
 * written by the test, so the results depend on the build having generated it. The lookup cases
 * rely on its words being in lower case.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "RecordingParent.h"
#include "TestRecognizer.h"

// Fixture that points a recognizer at the real resource roots. The log and the bundles are
// declared above the recognizer because it is built from both.
class EngDictionaryTest : public ::testing::Test {
protected:
    EngDictionaryTest() {
        log.addSink(&sink);
        recognizer.setParent(&parent);
    }

    Logger log;
    MemoryLogSink sink;
    ResourceBundles bundles{ResourceBundles::defaultRoots(STILLROOM_CONTENT_DIR)};
    RecordingParent parent;
    TestRecognizer recognizer{log, bundles};
};

TEST_F(EngDictionaryTest, GeneratedTextHasOneLinePerWord) {
    auto text = bundles.read("Ulmavox.Dictionaries", "EngDictionary");
    // These two checks end the test on failure, since the lines below dereference the text and
    // call back(), which needs at least one character.
    ASSERT_TRUE(text) << "EngDictionary is made at build time into " << ResourceBundles::generatedRoot();
    ASSERT_FALSE(text->empty());
    EXPECT_EQ(text->find('\r'), std::string::npos);
    EXPECT_EQ(text->back(), '\n');
    EXPECT_EQ(text->find("\n\n"), std::string::npos);

    std::istringstream lines(*text);
    std::set<std::string> words;
    std::string line;
    std::size_t count = 0;
    // A word without "(n)", one space, phones of capitals and digits separated by single spaces.
    auto wellFormed = [](const std::string& l) {
        std::size_t space = l.find(' ');
        if (space == 0 || space == std::string::npos || l.back() == ' ') return false;
        // Without a bracket the search gives npos, the largest value, so the test is false. In
        // "lamb(2) L AE M" the bracket is at 4 and the space at 7, so the line is refused.
        if (l.find_first_of("()") < space) return false;
        if (l.find("  ") != std::string::npos) return false;
        // The search starts at the first space, so only the phones are held to capitals, digits
        // and spaces.
        return l.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ", space) == std::string::npos;
    };
    while (std::getline(lines, line)) {
        ++count;
        ASSERT_TRUE(wellFormed(line)) << line;
        // insert reports false for a word already in the set, which fails the test at the first
        // repeated word.
        ASSERT_TRUE(words.insert(line.substr(0, line.find(' '))).second) << "repeated: " << line;
    }
    EXPECT_GT(count, 100000u);
}

// Every word the chanting practice accepts must reach the decoder with its phones.
TEST_F(EngDictionaryTest, EveryMantraWordIsFound) {
    const std::vector<std::vector<std::string>> mantras = {
        {"lamb", "plum", "long"}, {"van", "rom", "lamb", "mom", "one", "warm"},
        {"rom", "drum", "run"},   {"yam", "yum", "bom"},
        {"hum", "home", "bom"},   {"home", "bom", "bomb", "on"},
        {"home", "bom", "bomb"},
    };
    std::vector<GrammarFileStruct> grammars(1);
    grammars[0].name = "chakras";
    // A vector instead of a set, because the map is expected to list the words in the order of
    // their first use.
    std::vector<std::string> unique;
    for (const auto& row : mantras) {
        for (const auto& word : row) {
            grammars[0].commands.push_back(word);
            if (std::find(unique.begin(), unique.end(), word) == unique.end()) unique.push_back(word);
        }
    }
    // A copy taken before the call, since the lookup may rewrite the commands; being lower case
    // already, they must come back the same.
    const auto commands = grammars[0].commands;
    std::string keyword;
    auto result = recognizer.getWordsPhones("en_US", grammars, keyword);
    ASSERT_TRUE(result);
    EXPECT_TRUE(parent.errors.empty()) << ::testing::PrintToString(parent.errors);
    // Stops the test on a wrong size, so the loop below never indexes past the end of the map.
    ASSERT_EQ(result->size(), unique.size());
    for (std::size_t i = 0; i < unique.size(); ++i)
        EXPECT_EQ((*result)[i].first, unique[i]);
    EXPECT_EQ(*result->find("lamb"), "L AE M");
    EXPECT_EQ(*result->find("home"), "HH OW M");
    EXPECT_EQ(grammars[0].commands, commands);
}

TEST_F(EngDictionaryTest, CapitalsAreBroughtToTheDictionaryCase) {
    std::vector<GrammarFileStruct> grammars = {{"main", {"Rotate UP"}}};
    std::string keyword = "HOME";
    auto result = recognizer.getWordsPhones("en_US", grammars, keyword);
    ASSERT_TRUE(result);
    EXPECT_EQ(grammars[0].commands[0], "rotate up");
    EXPECT_EQ(keyword, "home");
    ASSERT_EQ(result->size(), 3u);
    EXPECT_EQ((*result)[0].first, "rotate");
    // The wake phrase comes after the two command words, at index 2.
    EXPECT_EQ((*result)[2], (OrderedStringMap::Entry{"home", "HH OW M"}));
}
