/*
 * Runs getWordsPhones on small hand-written dictionaries and checks the ordered map of words to
 * phones that comes back. Dictionary text goes into a folder that belongs to the running test, the
 * recognizer reads it through that folder's bundles, and its errors gather in the recording
 * parent. The grammars and the wake phrase are passed by reference and rewritten in place, so the
 * cases check them after the call as well as the map. The table tests share one folder and one
 * parent across their rows, so a row can see what earlier rows left there.
 */
#include <gtest/gtest.h>

#include "DictionaryFolder.h"
#include "RecordingParent.h"
#include "TestRecognizer.h"

using Entries = std::vector<std::pair<std::string, std::string>>;

// Fixture that joins a recognizer to a private dictionary folder and a parent that keeps its
// errors. The folder takes its name from the running test, so the fixture can only be built while
// a test is current, as GoogleTest does.
class DictionaryLookupTest : public ::testing::Test {
protected:
    DictionaryLookupTest() {
        log.addSink(&sink);
        recognizer.setParent(&parent);
    }

    // Looks the grammars up in an English dictionary of the given text; keeps the reports in `parent`.
    std::optional<OrderedStringMap> lookUp(const std::string& dictionary,
                                           std::vector<GrammarFileStruct>& grammars, std::string& keyword) {
        // Writing truncates the earlier text. Table tests come here many times with one
        // recognizer, so they pass only if getWordsPhones takes up the new text on each call.
        folder.write("EngDictionary", dictionary);
        return recognizer.getWordsPhones("en_US", grammars, keyword);
    }
    // For cases without a wake phrase: the keyword is empty, which adds nothing to the map, and
    // whatever is written back to it is dropped.
    std::optional<OrderedStringMap> lookUp(const std::string& dictionary,
                                           std::vector<GrammarFileStruct>& grammars) {
        std::string keyword;
        return lookUp(dictionary, grammars, keyword);
    }

    // Keeps the map's order, so comparisons check the position of the words too. A missing map and
    // an empty one both give an empty list; a test that must tell them apart has to look at the
    // optional itself.
    static Entries entries(const std::optional<OrderedStringMap>& map) {
        return map ? Entries(map->begin(), map->end()) : Entries{};
    }

    // Members are built in the order written here. The recognizer takes the log and the folder's
    // bundles in its initializer, so it has to stay below both.
    Logger log;
    MemoryLogSink sink;
    DictionaryFolder folder;
    RecordingParent parent;
    TestRecognizer recognizer{log, folder.bundles()};
};

// Five entries, so position 5 / 2 = 2 is "middle" and the dictionary counts as lower case. Moving
// or adding lines can change which entry decides.
const std::string lowerFive = "rotate R OW T EY T\nup AH P\nmiddle M IH D AH L\nlamb L AE M\nhome HH OW M\n";
// The same words and phones with only the words in capitals; here "MIDDLE" at position 2 makes the
// dictionary count as upper case.
const std::string upperFive = "ROTATE R OW T EY T\nUP AH P\nMIDDLE M IH D AH L\nLAMB L AE M\nHOME HH OW M\n";

TEST_F(DictionaryLookupTest, LowerCaseDictionaryLooksUpWordByWord) {
    std::vector<GrammarFileStruct> grammars = {{"main", {"rotate up"}}};
    auto result = lookUp(lowerFive, grammars);
    // Only words used in the commands enter the map, in the order they are met; "middle", "lamb"
    // and "home" stay out.
    EXPECT_EQ(entries(result), (Entries{{"rotate", "R OW T EY T"}, {"up", "AH P"}}));
    EXPECT_EQ(grammars[0].commands, std::vector<std::string>{"rotate up"});
    EXPECT_TRUE(parent.errors.empty());
}

TEST_F(DictionaryLookupTest, UpperCaseDictionaryPutsTheGrammarInCapitals) {
    std::vector<GrammarFileStruct> grammars = {{"main", {"rotate up", "up"}}, {"second", {"lamb rotate"}}};
    auto result = lookUp(upperFive, grammars);
    // ROTATE and UP each occur twice across the two grammars but get one entry, at the place of
    // their first use. LAMB comes last because the second grammar is read after the first.
    EXPECT_EQ(entries(result), (Entries{{"ROTATE", "R OW T EY T"}, {"UP", "AH P"}, {"LAMB", "L AE M"}}));
    EXPECT_EQ(grammars[0].commands, (std::vector<std::string>{"ROTATE UP", "UP"}));
    EXPECT_EQ(grammars[1].commands, std::vector<std::string>{"LAMB ROTATE"});
    // The grammar text is built from the rewritten commands, so its words are spelled exactly like
    // the keys of the map.
    EXPECT_EQ(grammars[0].toString(), "#JSGF V1.0;grammar commands;public <command> = (ROTATE UP) | (UP);");
}

// The entry in the middle of the dictionary (position n / 2) decides its letter case.
TEST_F(DictionaryLookupTest, LetterCaseComesFromTheMiddleEntry) {
    struct Row {
        std::string dictionary;
        std::string word;  // the form "Rotate" is looked up in
    };
    // The rows of more than one entry hold the word in both forms, so a lookup in the wrong case
    // would still find something. With four entries 4 / 2 = 2 picks the third line, "rotate"; with
    // two, 2 / 2 = 1 picks the second, "ROTATE".
    const Row rows[] = {
        {"a A\nrotate r\nmiddle M\nROTATE R\nz Z", "rotate"},   // five, third lower
        {"A A\nrotate r\nMIDDLE M\nROTATE R\nZ Z", "ROTATE"},   // five, third capital
        {"a A\nrotate r\nMIDDLE M\nROTATE R\nz Z", "ROTATE"},   // only the middle one counts
        {"a A\nrotate r\n'middle M\nROTATE R\nz Z", "ROTATE"},  // apostrophe: not lower
        {"a A\nrotate r\n1middle M\nROTATE R\nz Z", "ROTATE"},  // digit: not lower
        {"A A\nROTATE R\nrotate r\nZ Z", "rotate"},             // four: position 2
        {"rotate r", "rotate"},                                 // one entry
        {"ROTATE R", "ROTATE"},                                 // one entry
        {"rotate r\nROTATE R", "ROTATE"},                       // two: position 1
    };
    for (const auto& row : rows) {
        std::vector<GrammarFileStruct> grammars = {{"main", {"Rotate"}}};
        auto result = lookUp(row.dictionary, grammars);
        ASSERT_TRUE(result) << row.dictionary;
        // The lower-case line has the phones "r" and the capital one "R", so the phones prove
        // which line was found.
        EXPECT_EQ(entries(result), (Entries{{row.word, row.word == "rotate" ? "r" : "R"}})) << row.dictionary;
        EXPECT_EQ(grammars[0].commands[0], row.word) << row.dictionary;
    }
}

TEST_F(DictionaryLookupTest, CyrillicWordsTakeTheDictionaryCase) {
    std::vector<GrammarFileStruct> grammars = {{"main", {"лам вам"}}};
    // Written directly because lookUp always uses the English entry and "en_US". Three entries
    // make position 3 / 2 = 1 the middle, "ВАМ", so the lookup must raise Cyrillic letters, which
    // take two bytes each in UTF-8.
    folder.write("RuDictionary", "ЛАМ l a m\nВАМ v a m\nРАМ r a m\n");
    std::string keyword = "ом";
    auto result = recognizer.getWordsPhones("ru_RU", grammars, keyword);
    EXPECT_EQ(entries(result), (Entries{{"ЛАМ", "l a m"}, {"ВАМ", "v a m"}}));
    EXPECT_EQ(grammars[0].commands[0], "ЛАМ ВАМ");
    // The wake phrase is put in capitals although the dictionary lacks it. It gets no entry in the
    // map and, unlike a missing command word, no error.
    EXPECT_EQ(keyword, "ОМ");
    EXPECT_EQ(parent.errors, std::vector<std::string>{});
}

TEST_F(DictionaryLookupTest, MissingWordsAreReportedOncePerOccurrence) {
    // "xyzzy" stands in two commands and is reported twice, while "lamb" stands in three and gets
    // a single entry. Splitting at each space turns "lamb  home" into "lamb", an empty word and
    // "home".
    std::vector<GrammarFileStruct> grammars = {{"main", {"lamb xyzzy", "xyzzy lamb"}},
                                               {"more", {"lamb  home"}}};
    auto result = lookUp(lowerFive, grammars);
    EXPECT_EQ(entries(result), (Entries{{"lamb", "L AE M"}, {"home", "HH OW M"}}));
    // The two spaces give an empty word, reported with nothing after the colon.
    EXPECT_EQ(parent.errors, (std::vector<std::string>{"dict not contains:xyzzy", "dict not contains:xyzzy",
                                                       "dict not contains:"}));
    EXPECT_EQ(grammars[1].commands[0], "lamb  home");
}

TEST_F(DictionaryLookupTest, MissingWordStaysAsWrittenInAnUpperCaseGrammar) {
    std::vector<GrammarFileStruct> grammars = {{"main", {"up cupboard up"}}};
    // "cupboard" contains "up" on purpose: replacing text instead of whole words would give
    // "cUPboard".
    auto result = lookUp(upperFive, grammars);
    EXPECT_EQ(entries(result), (Entries{{"UP", "AH P"}}));
    EXPECT_EQ(grammars[0].commands[0], "UP cupboard UP");
    // The error names the word in the form it was looked up in, while the command keeps the
    // spelling it was given.
    EXPECT_EQ(parent.errors, std::vector<std::string>{"dict not contains:CUPBOARD"});
}

TEST_F(DictionaryLookupTest, MadeUpWordsLieOverTheDictionary) {
    struct Row {
        const char* name;
        std::vector<PairG2P> madeUp;
        std::string command;
        Entries result;
        std::vector<std::string> errors;
    };
    // Made-up pairs are laid over the result after the dictionary lookup. That is why "zork" is
    // still reported as missing in the first row, and why it enters the map in the later rows
    // though no command uses it. A new word goes to the end; one already present keeps its
    // position and takes the new phones.
    const Row rows[] = {
        {"missing and used: reported, then present",
         {{"zork", "Z AO R K"}},
         "lamb zork",
         {{"lamb", "L AE M"}, {"zork", "Z AO R K"}},
         {"dict not contains:zork"}},
        {"present: replaces the phones in place",
         {{"rotate", "R AH T"}},
         "rotate up",
         {{"rotate", "R AH T"}, {"up", "AH P"}},
         {}},
        {"given twice: the later phones",
         {{"zork", "Z 1"}, {"zork", "Z 2"}},
         "up",
         {{"up", "AH P"}, {"zork", "Z 2"}},
         {}},
        {"case-adjusted grapheme, phones unchanged",
         {{"ZoRk", "z ao"}},
         "up",
         {{"up", "AH P"}, {"zork", "z ao"}},
         {}},
    };
    for (const auto& row : rows) {
        // A new recognizer for each row, so that pairs added for one row do not reach the next.
        // The parent is shared and has to be cleared instead.
        TestRecognizer fresh{log, folder.bundles()};
        fresh.setParent(&parent);
        parent.errors.clear();
        for (const auto& pair : row.madeUp)
            fresh.addPairG2P(pair);
        std::vector<GrammarFileStruct> grammars = {{"main", {row.command}}};
        std::string keyword;
        folder.write("EngDictionary", lowerFive);
        auto result = fresh.getWordsPhones("en_US", grammars, keyword);
        EXPECT_EQ(entries(result), row.result) << row.name;
        EXPECT_EQ(parent.errors, row.errors) << row.name;
    }
}

TEST_F(DictionaryLookupTest, WakePhraseIsCaseAdjustedAndWrittenBack) {
    struct Row {
        std::string dictionary, keyword, adjusted;
        Entries result;
    };
    // The wake phrase is looked up after the commands, so its words follow "up" in the map. "Up"
    // becomes "up", which is already there, and adds no second entry.
    const Row rows[] = {
        {lowerFive, "HoMe", "home", {{"up", "AH P"}, {"home", "HH OW M"}}},
        {upperFive, "home", "HOME", {{"UP", "AH P"}, {"HOME", "HH OW M"}}},
        {lowerFive, "Up", "up", {{"up", "AH P"}}},                    // already there
        {lowerFive, "Abracadabra", "abracadabra", {{"up", "AH P"}}},  // missing: left out
        // A dictionary line holds one word, so a phrase of several words gets the phones of each word.
        {lowerFive, "lamb home", "lamb home", {{"up", "AH P"}, {"lamb", "L AE M"}, {"home", "HH OW M"}}},
        {lowerFive, "", "", {{"up", "AH P"}}},
    };
    for (const auto& row : rows) {
        parent.errors.clear();
        std::vector<GrammarFileStruct> grammars = {{"main", {"up"}}};
        std::string keyword = row.keyword;
        auto result = lookUp(row.dictionary, grammars, keyword);
        EXPECT_EQ(keyword, row.adjusted) << row.keyword;
        EXPECT_EQ(entries(result), row.result) << row.keyword;
        // Holds for the "Abracadabra" row too: a wake phrase missing from the dictionary is left
        // out silently.
        EXPECT_TRUE(parent.errors.empty()) << row.keyword;
    }
}

TEST_F(DictionaryLookupTest, NoDictionaryGivesNoMap) {
    struct Row {
        std::string language;
        // A pointer, so that null (write no file) differs from "" (write an empty file).
        const char* text;  // the text written under the language's entry, or none
        bool reported;
    };
    // The order matters because files stay in the folder from row to row. The first row leaves an
    // English dictionary behind, so "EN_US" would find one if codes were matched loosely. The
    // "ru_RU" row without text must come before those that write the Russian file.
    const Row rows[] = {
        {"", lowerFive.c_str(), false},
        {"xx_XX", nullptr, false},
        {"EN_US", nullptr, false},  // codes match exactly
        {"zh_CN", nullptr, true},   // in the table, but no dictionary text
        {"ru_RU", nullptr, true},
        {"ru_RU", "", true},
        {"ru_RU", "\n\n\n", true},
        {"ru_RU", "\n \n\r\n", true},  // nothing but empty lines and a line without a word
    };
    for (const auto& row : rows) {
        TestRecognizer fresh{log, folder.bundles()};
        fresh.setParent(&parent);
        parent.errors.clear();
        if (row.text) folder.write(row.language == "" ? "EngDictionary" : "RuDictionary", row.text);
        std::vector<GrammarFileStruct> grammars = {{"main", {"Up"}}};
        std::string keyword = "Home";
        EXPECT_EQ(fresh.getWordsPhones(row.language, grammars, keyword), std::nullopt) << row.language;
        EXPECT_EQ(parent.errors, row.reported ? std::vector<std::string>{"getWordsPhones empty dict"}
                                              : std::vector<std::string>{})
            << row.language;
        // Without a dictionary there is no letter case to adjust to, so the commands and the wake
        // phrase must come back untouched.
        EXPECT_EQ(grammars[0].commands[0], "Up");
        EXPECT_EQ(keyword, "Home");
    }
}

// Text that breaks the dictionary format is read without failing: carriage returns at line ends dropped,
// empty lines and lines without a word skipped, a repeated word keeping its first line.
TEST_F(DictionaryLookupTest, TextBreakingTheFormatIsReadInADefinedWay) {
    struct Row {
        const char* name;
        std::string dictionary;
        Entries result;  // for the command "lamb up"
    };
    // In each row the middle entry is "up", so the command is looked up in lower case. In the row
    // with " LAMB", four entries remain and 4 / 2 = 2 is "up"; if that line counted, there would
    // be five and position 2 would be the line without a word.
    const Row rows[] = {
        {"CR LF line ends", "lamb L AE M\r\nup AH P\r\nz Z\r\n", {{"lamb", "L AE M"}, {"up", "AH P"}}},
        {"carriage return inside a line stays",
         "lamb L\rAE M\nup AH P",
         {{"lamb", "L\rAE M"}, {"up", "AH P"}}},
        {"word on two lines: first wins",
         "lamb L AE M\nup AH P\nlamb L AA M",
         {{"lamb", "L AE M"}, {"up", "AH P"}}},
        {"empty lines skipped", "\nlamb L AE M\n\n\nup AH P\n", {{"lamb", "L AE M"}, {"up", "AH P"}}},
        // Without the line " LAMB" the middle entry is "up", so the dictionary counts as lower case.
        {"middle line without a word",
         "lamb L AE M\nLAMB X\n LAMB\nup AH P\nUP X",
         {{"lamb", "L AE M"}, {"up", "AH P"}}},
        {"line without a space is word and phones", "lamb\nup AH P", {{"lamb", "lamb"}, {"up", "AH P"}}},
        {"second space belongs to the phones",
         "lamb  L AE M\nup AH P ",
         {{"lamb", " L AE M"}, {"up", "AH P "}}},
    };
    for (const auto& row : rows) {
        std::vector<GrammarFileStruct> grammars = {{"main", {"lamb up"}}};
        auto result = lookUp(row.dictionary, grammars);
        EXPECT_EQ(entries(result), row.result) << row.name;
    }
}
