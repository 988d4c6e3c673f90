/*
 * Tests the behaviour of the recogniser base class through a derived TestRecognizer that records
 * the calls arriving at its own methods. The tests look at starting, stopping and disposal, at the
 * flag set by initialization reports, at the choice of the base grammar and at where reports go.
 * The parent arrives with initialization(); before that, errors and log messages end up as
 * warnings in the engine log.
 */
#include "voice/BaseSpeechRecognizer.h"

#include <gtest/gtest.h>

#include "RecordingParent.h"
#include "TestRecognizer.h"

class BaseSpeechRecognizerTest : public ::testing::Test {
protected:
    BaseSpeechRecognizerTest() { log.addSink(&sink); }

    Logger log;
    MemoryLogSink sink;
    ResourceBundles bundles{{}};
    // Built from log and bundles, so it is declared after them and destroyed before them.
    TestRecognizer recognizer{log, bundles};
};

TEST_F(BaseSpeechRecognizerTest, StartsIdle) {
    EXPECT_FALSE(recognizer.init());
    EXPECT_FALSE(recognizer.listening());
    EXPECT_EQ(recognizer.baseGrammar(), "");
}

TEST_F(BaseSpeechRecognizerTest, DisposeStopsListeningThenFreesThroughTheSlots) {
    // Dispose() does not ask whether listening was started: the stop goes out regardless, and
    // before the resource is freed.
    recognizer.Dispose();  // never started
    EXPECT_EQ(recognizer.calls, (std::vector<std::string>{"stopListening", "freeResource"}));

    recognizer.calls.clear();
    recognizer.startListening();
    EXPECT_TRUE(recognizer.listening());
    // Called through the base type to show that the derived methods still run.
    static_cast<BaseSpeechRecognizer&>(recognizer).Dispose();
    EXPECT_EQ(recognizer.calls, (std::vector<std::string>{"stopListening", "freeResource"}));
    EXPECT_FALSE(recognizer.listening());
}

TEST_F(BaseSpeechRecognizerTest, KeywordThresholdReachesTheBackEnd) {
    // The float widened to double keeps its own value, about 1.000000013351432e-10, and must
    // arrive unchanged. Repeated settings are each passed on, in order.
    const double threshold = static_cast<double>(1e-10f);
    recognizer.keywordThreshold(threshold);
    recognizer.keywordThreshold(0.5);
    EXPECT_EQ(recognizer.keywordThresholds, (std::vector<double>{threshold, 0.5}));
}

TEST_F(BaseSpeechRecognizerTest, InitFlagFollowsEachReport) {
    const std::pair<const char*, bool> reports[] = {
        {"true", true}, {"false", false}, {"true", true}, {"True", false}, {"", false}, {"true ", false},
    };
    // The flag is set anew by each report, so a later false clears an earlier true.
    for (const auto& [report, init] : reports) {
        recognizer.onInitResult(report);
        EXPECT_EQ(recognizer.init(), init) << '"' << report << '"';
    }
    EXPECT_EQ(BaseSpeechRecognizer::TRUE, "true");
    EXPECT_EQ(BaseSpeechRecognizer::FALSE, "false");
}

TEST_F(BaseSpeechRecognizerTest, BaseGrammarIsTheFirstUnlessSetBefore) {
    const std::vector<GrammarFileStruct> grammars = {{"commands", {"lamb"}}, {"other", {"rom"}}};

    TestRecognizer fresh{log, bundles};
    fresh.getBaseGrammar(grammars);
    EXPECT_EQ(fresh.baseGrammar(), "commands");
    // A base grammar once taken is kept, so this later list has no effect.
    fresh.getBaseGrammar(std::vector<GrammarFileStruct>{{"later", {}}});
    EXPECT_EQ(fresh.baseGrammar(), "commands");

    TestRecognizer named{log, bundles};
    named.setBaseGrammarName("other");
    named.getBaseGrammar(grammars);
    EXPECT_EQ(named.baseGrammar(), "other");

    TestRecognizer none{log, bundles};
    none.getBaseGrammar({});
    EXPECT_EQ(none.baseGrammar(), "");
}

TEST_F(BaseSpeechRecognizerTest, ReportsGoToTheParentOrWarnInTheEngineLog) {
    recognizer.onError("e1");
    recognizer.onRecieveLogMess("m1");
    // The texts e1 and m1 are not logged themselves; each kind of report has its own fixed
    // warning.
    ASSERT_EQ(sink.lines.size(), 2u);
    EXPECT_EQ(sink.lines[0].level, LogLevel::Warning);
    EXPECT_EQ(sink.lines[0].text, "use setCrashMessagesRecieverMethod method!");
    EXPECT_EQ(sink.lines[1].level, LogLevel::Warning);
    EXPECT_EQ(sink.lines[1].text, "use setMessagesFromLogRecieverMethod method!");

    RecordingParent parent;
    std::vector<GrammarFileStruct> grammars;
    recognizer.initialization(&parent, "en_US", grammars, "", "0");
    recognizer.onError("e2");
    recognizer.onRecieveLogMess("m2");
    EXPECT_EQ(parent.errors, std::vector<std::string>{"e2"});
    EXPECT_EQ(parent.logs, std::vector<std::string>{"m2"});
    // Still the two lines from before: once there is a parent, these reports no longer reach the
    // engine log.
    EXPECT_EQ(sink.lines.size(), 2u);
}
