/*
 * Checks how the Android back end talks to its Java plugin, by comparing the plugin's recorded
 * calls, text for text, with lines built by the small helpers at the top. The fixture wires a
 * fresh harness, back end and owning component together in restart(). A test then calls
 * initialize(), lets the plugin reply through answer(), and reads the calls made since its last
 * look with newCalls(). Reports going the other way are collected in the owner's lists and in a
 * log sink, so both directions can be checked after each step.
 */
#include "voice/AndroidSpeechRecognizer.h"

#include <gtest/gtest.h>

#include <memory>

#include "DictionaryFolder.h"
#include "PluginHarness.h"
#include "VoiceStub.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

using Calls = std::vector<std::string>;
using Kind = PluginHarness::Kind;

namespace {

// One line per word, the word first and its phones after it. Both texts hold the same words and
// phones and differ only in the letter case of the words, so a test that swaps them shows whose
// spelling reaches the plugin.
const std::string lowerDictionary = "home HH OW M\nlamb L AE M\nrom R AA M\n";
const std::string upperDictionary = "HOME HH OW M\nLAMB L AE M\nROM R AA M\n";

// The record lines of the plugin's methods.
std::string quoted(const std::string& text) {
    // The leading space is part of the result, so arguments can be appended straight to a
    // signature or to each other.
    return " \"" + text + "\"";
}
std::string staticCall(const char* method, const std::string& arg) {
    return std::string("static ") + method + "(Ljava/lang/String;)V" + quoted(arg);
}
std::string word(const std::string& w, const std::string& phones) {
    return "instance addWordIntoDictionary(Ljava/lang/String;Ljava/lang/String;)Z" + quoted(w) +
           quoted(phones);
}
std::string grammar(const std::string& name, const std::string& jsgf) {
    return "instance addGrammarString(Ljava/lang/String;Ljava/lang/String;)Z" + quoted(name) + quoted(jsgf);
}
std::string keyword(const std::string& k) {
    return "instance setKeyword(Ljava/lang/String;)Z" + quoted(k);
}
// The float is compared by its bit pattern rather than as a decimal, so neighbouring values cannot
// pass for each other; 0.5, for instance, is 0x3f000000.
std::string threshold(const char* bits) {
    return std::string("instance setThreshold(F)V ") + bits;
}
const std::string startCall = "instance startListening()V";
const std::string stopCall = "instance stopListening()V";
const std::string searchCall = "instance setSearchKeyword()Z";
std::string switchCall(const std::string& name) {
    return "instance switchSearch(Ljava/lang/String;)V" + quoted(name);
}

// What initialization calls, in order, for the base grammar, threshold bits and language.
Calls setUpCalls(const std::string& baseGrammar, const char* thresholdBits, const std::string& language) {
    // Nine entries, with the threshold at index 7, a position the threshold test relies on. The
    // receiver names are set before runRecognizerSetup, the call that leads to the plugin's
    // answer.
    return {
        "new activity",
        staticCall("setRecieverObjectName", "Voice"),
        staticCall("setLogReceiverMethodName", "onRecieveLogMess"),
        staticCall("setRecognitionResultRecieverMethod", "onRecognitionResult"),
        staticCall("setCrashMessageRecieverMethod", "onError"),
        staticCall("setInitializationCompleteMethod", "onInitResult"),
        "instance setBaseGrammarFile(Ljava/lang/String;)V" + quoted(baseGrammar),
        threshold(thresholdBits),
        "instance runRecognizerSetup(Ljava/lang/String;)V" + quoted(language),
    };
}

}  // namespace

// Every test runs against the in-process fake of the plugin and against the Java stand-in on the JDK's
// virtual machine. The plugin's set-up answer arrives as a message, handled at the next frame.
class AndroidSpeechRecognizerTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        // A skip returns from SetUp at once, leaving voice, harness and recognizer null, and gtest
        // then leaves out the test body. TearDown still runs, so removeSink must cope with a sink
        // that was never added.
        if (!PluginHarness::available(GetParam())) GTEST_SKIP() << "built without a JDK";
        world.log().addSink(&logged);
        registry.component<VoiceStub>("VoiceStub");
        voice = world.scenes().createScene("test").createObject("Voice")->addComponent<VoiceStub>();
        folder.write("EngDictionary", lowerDictionary);
        restart(true);
    }
    void TearDown() override { world.log().removeSink(&logged); }

    // A new plugin (or none) and a new back end; the reports so far are forgotten.
    void restart(bool withPlugin) {
        // The old back end was given a pointer to the old harness's bridge, so it has to go before
        // the assignment below destroys that harness.
        recognizer.reset();
        harness = PluginHarness::make(GetParam(), world, withPlugin);
        recognizer =
            std::make_unique<AndroidSpeechRecognizer>(world.log(), folder.bundles(), &harness->bridge());
        // The owner holds a plain pointer, which would still point to the destroyed back end if it
        // were not renewed here.
        voice->recognizer = recognizer.get();
        voice->clear();
        logged.clear();
        // seen is an index into the record of one harness, and the new harness starts a record of
        // its own.
        seen = 0;
    }

    void initialize(const std::string& wakePhrase = "home", const std::string& language = "en_US",
                    const std::string& microphone = "0") {
        recognizer->initialization(voice, language, grammars, wakePhrase, microphone);
    }
    // The plugin's set-up answer is handled on the main loop, in the next frame.
    void answer() {
        // settle() alone delivers nothing to the owner; world.step() does. A test that wants to
        // look at the state in between calls the two itself.
        harness->settle();
        world.step();
    }
    // The calls the plugin received since the last look.
    Calls newCalls() {
        // The harness gives its whole record, and seen marks where the last look ended. After nine
        // set-up calls and six more for the hand-over, the second look returns entries 9 to 14 and
        // leaves seen at 15. The min keeps the starting point inside a record that is shorter than
        // seen.
        Calls all = harness->calls();
        Calls fresh(all.begin() + static_cast<std::ptrdiff_t>(std::min(seen, all.size())), all.end());
        seen = all.size();
        return fresh;
    }

    // Members are destroyed from the bottom up: the back end goes before the harness whose bridge
    // it uses, the harness before the world it was made with, and the log sink last.
    MemoryLogSink logged;
    World world;
    TypeRegistry registry{world};
    DictionaryFolder folder;
    VoiceStub* voice = nullptr;
    std::unique_ptr<PluginHarness> harness;
    std::unique_ptr<AndroidSpeechRecognizer> recognizer;
    // The first record supplies the base grammar. lamb stands in both records, and home is both
    // part of a command and the default wake phrase, so the tests using this list also see how
    // duplicates are treated.
    std::vector<GrammarFileStruct> grammars = {{"commands", {"lamb", "rom"}}, {"other", {"home lamb"}}};
    std::size_t seen = 0;
};

TEST_P(AndroidSpeechRecognizerTest, SetUpThenHandOverAtTheAnswerThenRequests) {
    recognizer->keywordThreshold(1.000000013351432e-10);  // the voice component's default
    initialize("home", "en_US", "3");
    EXPECT_EQ(newCalls(), setUpCalls("commands", "0x2edbe6ff", "en_US"));
    EXPECT_TRUE(voice->initResults.empty());  // the answer waits for the main loop

    answer();
    EXPECT_EQ(voice->initResults, Calls{"true"});
    // Words go first, in the order in which they first occur in the commands, and each is sent a
    // single time although lamb occurs twice and home is also the wake phrase. Both JSGF texts
    // declare the name commands inside; the grammar's own name travels as the first argument.
    EXPECT_EQ(newCalls(),
              (Calls{
                  word("lamb", "L AE M"),
                  word("rom", "R AA M"),
                  word("home", "HH OW M"),
                  grammar("commands", "#JSGF V1.0;grammar commands;public <command> = (lamb) | (rom);"),
                  grammar("other", "#JSGF V1.0;grammar commands;public <command> = (home lamb);"),
                  keyword("home"),
              }));
    EXPECT_EQ(voice->logs, (Calls{"start initialization", "onInitResult:true", "add keyword:home"}));

    recognizer->startListening();
    recognizer->switchGrammar("commands");
    recognizer->searchKeyword();
    recognizer->stopListening();
    recognizer->Dispose();
    // Dispose() sends a stop of its own even though stopListening() has just sent one, which
    // accounts for the second stopCall.
    EXPECT_EQ(newCalls(), (Calls{startCall, switchCall("commands"), searchCall, stopCall, stopCall}));
    EXPECT_EQ(voice->logs.back(), "startListening:True");
    EXPECT_TRUE(voice->errors.empty());
    EXPECT_EQ(logged.count("Java bridge"), 0);
}

TEST_P(AndroidSpeechRecognizerTest, ThresholdSentIsTheNearestFloatOfTheLastOneSet) {
    // bits is what the double becomes as a float. 1e-10 and the longer decimal round to the same
    // float, hence the equal bits. 1e-50 lies below half of the smallest positive float and rounds
    // to zero, whereas a threshold that was never set is sent as that smallest float, not as zero.
    const struct {
        bool set;
        double value;
        const char* bits;
    } cases[] = {
        {false, 0, "0x00000001"},  // never set: 2^-149
        {true, 1.000000013351432e-10, "0x2edbe6ff"},
        {true, 1e-10, "0x2edbe6ff"},
        {true, 0.5, "0x3f000000"},
        {true, 1e-50, "0x00000000"},
    };
    for (const auto& c : cases) {
        // A fresh back end per row keeps one row's threshold out of the next, and the emptied log
        // makes the count below exact: one line if the row set a threshold, none if it did not.
        restart(true);
        if (c.set) recognizer->keywordThreshold(c.value);
        initialize();
        Calls calls = newCalls();
        ASSERT_GE(calls.size(), 8u);
        EXPECT_EQ(calls[7], threshold(c.bits)) << c.value;
        EXPECT_EQ(logged.count("AndroidSpeechRecognizer. setKeywordThreshold not implemented yet!"),
                  c.set ? 1 : 0);
    }
    recognizer->setVadThreshold(4.0);
    EXPECT_TRUE(logged.contains("AndroidSpeechRecognizer. setVadThreshold not implemented yet!"));
}

TEST_P(AndroidSpeechRecognizerTest, OnlyTheExactAnswerTrueLetsStartAndStopReachThePlugin) {
    // Near misses of the accepted text, by letter case or a trailing space, next to a plain false:
    // the comparison neither folds case nor trims.
    for (const char* answerText : {"TRUE", "True", "false", "true "}) {
        restart(true);
        harness->answerSetupWith(answerText);
        initialize();
        answer();
        EXPECT_EQ(voice->initResults, Calls{answerText});
        // Words, grammars and the wake phrase are handed over all the same.
        Calls calls = newCalls();
        // Only the size is used, so the arguments can stay empty: 9 set-up calls plus 3 words, 2
        // grammars and 1 wake phrase make 15.
        EXPECT_EQ(calls.size(), setUpCalls("", "", "").size() + 6) << answerText;

        recognizer->startListening();
        recognizer->stopListening();
        EXPECT_EQ(newCalls(), Calls{}) << answerText;
        // This is still the last line after the stop, so a stop that is not passed on logs
        // nothing.
        EXPECT_EQ(voice->logs.back(), "startListening:False");
    }
}

// An empty wake phrase means there is none: the hand-over ends with the last grammar, and neither
// a setKeyword call nor its log line appears.
TEST_P(AndroidSpeechRecognizerTest, NoWakePhraseNoSetKeyword) {
    initialize("");
    answer();
    Calls calls = newCalls();
    EXPECT_EQ(calls.back(), grammar("other", "#JSGF V1.0;grammar commands;public <command> = (home lamb);"));
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.find("setKeyword(") != std::string::npos; }),
              0);
    EXPECT_EQ(voice->logs, (Calls{"start initialization", "onInitResult:true"}));
}

TEST_P(AndroidSpeechRecognizerTest, WordsReachThePluginInTheDictionarysLetterCase) {
    // Written after SetUp() has built the back end but before initialize(), so the test depends on
    // the dictionary being read no earlier than initialization.
    folder.write("EngDictionary", upperDictionary);
    grammars = {{"Commands", {"lamb", "rom lamb"}}};
    initialize("home");
    answer();
    Calls calls = newCalls();
    Calls expected = setUpCalls("Commands", "0x00000001", "en_US");
    // No command contains home here, so HOME is sent for the wake phrase alone, after the words of
    // the commands. LAMB occurs in two commands and is sent once. The dictionary's case is applied
    // to the words, the grammar text and the keyword, while the grammar name Commands stays as
    // given.
    expected.insert(
        expected.end(),
        {
            word("LAMB", "L AE M"),
            word("ROM", "R AA M"),
            word("HOME", "HH OW M"),
            grammar("Commands", "#JSGF V1.0;grammar commands;public <command> = (LAMB) | (ROM LAMB);"),
            keyword("HOME"),
        });
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(voice->logs.back(), "add keyword:HOME");
}

// A start requested before the answer "true" is held, and carried out once that answer has been handled;
// a stop in between cancels it.
TEST_P(AndroidSpeechRecognizerTest, AStartBeforeTheAnswerIsHeldUntilTrue) {
    initialize();
    newCalls();
    recognizer->startListening();
    EXPECT_EQ(voice->logs.back(), "startListening:False");
    EXPECT_EQ(newCalls(), Calls{});

    answer();
    Calls calls = newCalls();
    // Six hand-over calls (3 words, 2 grammars, 1 wake phrase) and then the held start, which
    // comes last so that the plugin has its words and grammars before it listens.
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[5], keyword("home"));
    EXPECT_EQ(calls[6], startCall);  // after the hand-over
    EXPECT_EQ(voice->logs.back(), "startListening:True");

    // Carried out once: a second answer hands over again but starts nothing more.
    recognizer->onInitResult("true");
    EXPECT_EQ(newCalls().size(), 6u);

    restart(true);
    initialize();
    recognizer->startListening();
    recognizer->stopListening();
    answer();
    Calls cancelled = newCalls();
    // The stop is not sent either: nothing had been started yet, so the plugin sees neither of the
    // two requests.
    EXPECT_EQ(std::count(cancelled.begin(), cancelled.end(), startCall), 0);
    EXPECT_EQ(std::count(cancelled.begin(), cancelled.end(), stopCall), 0);
}

// Unlike a start, these two requests are neither held nor dropped while the answer is outstanding;
// they go to the plugin at once.
TEST_P(AndroidSpeechRecognizerTest, GrammarSwitchAndWakePhraseSearchReachThePluginBeforeTheAnswer) {
    initialize();
    newCalls();
    recognizer->switchGrammar("other");
    recognizer->searchKeyword();
    EXPECT_EQ(newCalls(), (Calls{switchCall("other"), searchCall}));
}

TEST_P(AndroidSpeechRecognizerTest, NoPluginClassGivesEmptyJavaObjectAndFalse) {
    restart(false);
    initialize();
    EXPECT_EQ(voice->errors, Calls{"empty java object"});
    EXPECT_EQ(voice->initResults, Calls{"false"});  // at once, passed on to the back end
    EXPECT_EQ(voice->logs, (Calls{"start initialization", "onInitResult:false"}));
    EXPECT_TRUE(
        logged.contains("Java bridge: Java class com.vqx.Quenby.voicerecognizer.MainActivity not found"));

    // The failure has been logged by now, so this count is the baseline for showing that the
    // requests below do not try the bridge again.
    const int bridgeErrors = logged.count("Java bridge");
    recognizer->startListening();
    recognizer->switchGrammar("commands");
    recognizer->searchKeyword();
    // Even a true from outside does not open the way to a plugin that was never created: the start
    // after it still logs False.
    recognizer->onInitResult("true");
    recognizer->startListening();
    recognizer->Dispose();
    answer();
    EXPECT_EQ(voice->logs.back(), "startListening:False");
    EXPECT_EQ(logged.count("Java bridge"), bridgeErrors);  // nothing more was called
    EXPECT_EQ(voice->initResults.size(), 1u);
}

TEST_P(AndroidSpeechRecognizerTest, NoGrammarIsAFailedInitializationWithoutThePlugin) {
    grammars.clear();
    initialize();
    EXPECT_EQ(voice->errors, Calls{"initialization needs at least one grammar"});
    EXPECT_EQ(voice->initResults, Calls{"false"});
    answer();
    // newCalls() covers everything since restart(), so an empty list means that not even the
    // activity was created.
    EXPECT_EQ(newCalls(), Calls{});
}

// Without a pronunciation dictionary for the language there are no words to hand over; the grammars and
// the wake phrase still are, and the plugin's answer decides as always.
TEST_P(AndroidSpeechRecognizerTest, WithoutADictionaryTheRestIsHandedOver) {
    initialize("home", "xx_XX");
    // Already reported during initialize(), before the plugin answers. It does not count as a
    // failed initialization, since the start at the end still reaches the plugin.
    EXPECT_EQ(voice->errors, Calls{"no pronunciation dictionary for the language \"xx_XX\""});
    answer();
    Calls calls = newCalls();
    Calls expected = setUpCalls("commands", "0x00000001", "xx_XX");
    expected.insert(expected.end(),
                    {
                        grammar("commands", "#JSGF V1.0;grammar commands;public <command> = (lamb) | (rom);"),
                        grammar("other", "#JSGF V1.0;grammar commands;public <command> = (home lamb);"),
                        keyword("home"),
                    });
    EXPECT_EQ(calls, expected);
    recognizer->startListening();
    EXPECT_EQ(newCalls(), Calls{startCall});
}

TEST_P(AndroidSpeechRecognizerTest, PluginMessagesFromItsThreadsReachTheOwnerOnTheMainLoop) {
    initialize();
    answer();
    harness->send("result", "lamb");
    harness->send("log", "decoder ready");
    harness->send("error", "no microphone");
    harness->settle();
    // Checked between settle() and step(): a message delivered straight from the plugin's thread
    // would fail here.
    EXPECT_TRUE(voice->results.empty());
    world.step();
    EXPECT_EQ(voice->results, Calls{"lamb"});
    EXPECT_EQ(voice->logs.back(), "decoder ready");
    EXPECT_EQ(voice->errors, Calls{"no microphone"});
}

// The suffix tells the two runs of a test apart, as in
// Plugin/AndroidSpeechRecognizerTest.NoWakePhraseNoSetKeyword/Java.
INSTANTIATE_TEST_SUITE_P(Plugin, AndroidSpeechRecognizerTest, ::testing::Values(Kind::Fake, Kind::Java),
                         [](const auto& info) { return info.param == Kind::Fake ? "Fake" : "Java"; });
