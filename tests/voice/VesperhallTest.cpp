// The voice component on the desktop back end, against the recording stand-in of the native library.
#include <gtest/gtest.h>

#include "VesperhallWorld.h"

namespace {

using Strings = std::vector<std::string>;

const std::string kModels =
    std::string(STILLROOM_CONTENT_DIR) + "/StreamingAssets/Vesperhall/acousticModels/";
const std::string kJsgf = "#JSGF V1.0;grammar commands;public <command> = ";

// The phrases reach the component the way the back end reports them: one polled per frame with new samples.
void hear(VesperhallWorld& w, const Strings& phrases) {
    for (const std::string& phrase : phrases) {
        w.library.results.push_back(phrase.c_str());
        w.frame();
    }
}

// Set up in the first frame, then listening.
Vesperhall* listening(VesperhallWorld& w, const std::string& keyword,
                      std::vector<GrammarFileStruct> grammars = {{"first", {"lamb", "home"}},
                                                                 {"second", {"rom"}}}) {
    Vesperhall* voice = w.make([&](Vesperhall& v) {
        v.keyword = keyword;
        v.grammarStructs = std::move(grammars);
    });
    w.frame();
    voice->onStartListening();
    return voice;
}

// The wake-phrase cycle: the phrases passed on, what the recogniser was told after the start, and the
// on-screen log after the last phrase (newest first).
TEST(Vesperhall, WakePhraseCycle) {
    const struct {
        const char* keyword;
        Strings heard, passed, told, log;
    } cases[] = {
        {"", {"lamb"}, {"lamb"}, {}, {"<color=green>recognized [lamb]</color>"}},
        {"home",
         {"home", "lamb", "lamb"},
         {"lamb", "lamb"},
         {"changeGrammar first", "setSearchKeyword", "setSearchKeyword"},
         {"<color=blue>keyword [home] waiting...</color>", "<color=green>recognized [lamb]</color>"}},
        // the wake phrase again while the grammar is active switches again
        {"home",
         {"home", "home"},
         {},
         {"changeGrammar first", "changeGrammar first"},
         {"<color=green>keyword [home] detected</color>"}},
        // letter case counts: a capital is a command
        {"home",
         {"Home"},
         {"Home"},
         {"setSearchKeyword"},
         {"<color=blue>keyword [home] waiting...</color>", "<color=green>recognized [Home]</color>"}},
        // typed with a capital: the recogniser spots it in the dictionary's lower case, and what it reports
        // then is no longer the wake phrase
        {"Home",
         {"home"},
         {"home"},
         {"setSearchKeyword"},
         {"<color=blue>keyword [Home] waiting...</color>", "<color=green>recognized [home]</color>"}},
    };
    for (const auto& c : cases) {
        VesperhallWorld w;
        listening(w, c.keyword);
        hear(w, c.heard);
        EXPECT_EQ(w.recorder->phrases, c.passed) << c.keyword;
        EXPECT_EQ(w.calls({"changeGrammar", "setSearchKeyword"}, "startListeningMic"), c.told) << c.keyword;
        EXPECT_EQ(w.lines(), c.log) << c.keyword;
        if (!std::string(c.keyword).empty()) {
            EXPECT_EQ(w.calls({"setKeyword"}), Strings{"setKeyword home"}) << c.keyword;
        }
    }
}

// The event is raised before the lines are added: a listener writing to the same log writes below them.
TEST(Vesperhall, EventBeforeTheLines) {
    VesperhallWorld w;
    listening(w, "");
    w.recorder->echo = w.voice->log;
    hear(w, {"lamb"});
    EXPECT_EQ(w.lines(), (Strings{"<color=green>recognized [lamb]</color>", "heard lamb"}));
}

// The start clears the log and, with a wake phrase, says it waits for it.
TEST(Vesperhall, StartListeningOnceUntilStopped) {
    VesperhallWorld w;
    Vesperhall* voice = listening(w, "home");
    EXPECT_EQ(w.lines(), Strings{"<color=blue>keyword [home] waiting...</color>"});
    voice->onError("later");
    voice->onStartListening();  // no clearing, no second start
    EXPECT_EQ(w.lines(),
              (Strings{"<color=red>crash:later</color>", "<color=blue>keyword [home] waiting...</color>"}));
    EXPECT_EQ(w.calls({"startListeningMic"}).size(), 1u);

    voice->onStopListening();
    voice->onStopListening();
    w.frame();
    EXPECT_EQ(w.calls({"readMicBuffer"}, "readMicBuffer").size(), 0u) << "no audio once stopped";
    voice->onStartListening();
    EXPECT_EQ(w.calls({"startListeningMic"}).size(), 2u);
}

TEST(Vesperhall, StopBeforeAnyStartDoesNothing) {
    VesperhallWorld w;
    Vesperhall* voice = w.make();
    w.frame();
    const std::string shown = w.label->text;
    voice->onStopListening();
    voice->onStartListening();  // still the first start
    EXPECT_EQ(w.calls({"startListeningMic"}).size(), 1u);
    EXPECT_NE(w.label->text, shown);
}

// A start asked for before the set-up (the chanting practice asks 1 s after its start, which may come
// first) is carried out by the recogniser once it is set up.
TEST(Vesperhall, StartBeforeTheSetUpIsCarriedOutAfterIt) {
    VesperhallWorld w;
    Vesperhall* voice = w.make();
    voice->onStartListening();
    EXPECT_TRUE(w.calls({"startListeningMic"}).empty());
    w.frame();
    EXPECT_EQ(w.calls({"runRecognizerSetup", "startListeningMic"}).size(), 2u);
    EXPECT_EQ(w.calls({"startListeningMic"}, "runRecognizerSetup"), Strings{"startListeningMic"});
}

// The recogniser's reports become coloured lines; the outcome is also raised as InitResult.
TEST(Vesperhall, ReportsAsLogLines) {
    const struct {
        const char* what;
        bool enable;
        std::function<void(Vesperhall&)> report;
        Strings lines;
        std::vector<bool> inits;
    } cases[] = {
        {"error", true, [](Vesperhall& v) { v.onError("boom"); }, {"<color=red>crash:boom</color>"}, {}},
        {"success",
         true,
         [](Vesperhall& v) { v.onInitResult("true"); },
         {"<color=green>init complete:true</color>"},
         {true}},
        {"failure",
         true,
         [](Vesperhall& v) { v.onInitResult("false"); },
         {"<color=green>init complete:false</color>"},
         {false}},
        {"other text",
         true,
         [](Vesperhall& v) { v.onInitResult("True"); },
         {"<color=green>init complete:True</color>"},
         {false}},
        {"log line", true, [](Vesperhall& v) { v.onRecieveLogMess("hi"); }, {"log:hi"}, {}},
        {"log line, debug off", false, [](Vesperhall& v) { v.onRecieveLogMess("hi"); }, {}, {}},
        {"error, debug off",
         false,
         [](Vesperhall& v) { v.onError("boom"); },
         {"<color=red>crash:boom</color>"},
         {}},
    };
    for (const auto& c : cases) {
        VesperhallWorld w;
        Vesperhall* voice = w.make([&](Vesperhall& v) { v.Enable = c.enable; });
        w.frame();
        w.label->text.clear();
        w.recorder->inits.clear();
        c.report(*voice);
        EXPECT_EQ(w.lines(), c.lines) << c.what;
        EXPECT_EQ(w.recorder->inits, c.inits) << c.what;
        EXPECT_EQ(voice->getObjectName(), "Voice");
    }
}

// Without an on-screen log nothing is written anywhere; events and the recogniser are unchanged.
TEST(Vesperhall, WithoutALogOnlyTheLinesAreSkipped) {
    VesperhallWorld w;
    Vesperhall* voice = w.make([](Vesperhall& v) { v.keyword = "home"; }, false);
    w.frame();
    voice->onStartListening();
    voice->onError("boom");
    hear(w, {"home", "lamb"});
    EXPECT_EQ(w.recorder->inits, std::vector<bool>{true});
    EXPECT_EQ(w.recorder->phrases, Strings{"lamb"});
    EXPECT_EQ(w.calls({"changeGrammar", "setSearchKeyword"}),
              (Strings{"changeGrammar main", "setSearchKeyword"}));
    EXPECT_EQ(w.lines(), Strings{"log init!"});  // the log's own line only
}

// The scene's settings reach the back end at the set-up, in the first frame.
TEST(Vesperhall, SettingsReachTheBackEnd) {
    const std::string ready = "<color=green>init complete:true</color>";
    const struct {
        const char* what;
        std::function<void(Vesperhall&)> set;
        const char* printLog;
        Strings calls;  // from the keyword threshold to the model folder
        Strings lines;  // the log, oldest first, without the words and grammars
    } cases[] = {
        {"defaults",
         {},
         "printLog 1",
         {"setThreshold 1.000000013351432e-10", "setVadThreshold 4", "saveLogIntoFile 0", "setVadThreshold 4",
          "setBaseGrammar main", "runRecognizerSetup " + kModels + "en_US/"},
         {"log init!", "log:Desk microphone", "log:start initialization", ready}},
        {"thresholds and device",
         [](Vesperhall& v) {
             v.keywordThreshold = 1e-30;
             v.vadThreshold = 2.5;
             v.microphoneIndex = 1;
         },
         "printLog 1",
         {"setThreshold 1.0000000000000001e-30", "setVadThreshold 2.5", "saveLogIntoFile 0",
          "setVadThreshold 4", "setBaseGrammar main", "runRecognizerSetup " + kModels + "en_US/"},
         {"log init!", "log:Headset", "log:start initialization", ready}},
        {"debug off: no log lines from the recogniser",
         [](Vesperhall& v) { v.Enable = false; },
         "printLog 0",
         {"setThreshold 1.000000013351432e-10", "setVadThreshold 4", "saveLogIntoFile 0", "setVadThreshold 4",
          "setBaseGrammar main", "runRecognizerSetup " + kModels + "en_US/"},
         {"log init!", ready}},
        // hi_IN has no dictionary text: the set-up fails, and says so in red and green
        {"language",
         [](Vesperhall& v) { v.lang = Vesperhall::language::hi_IN; },
         "printLog 1",
         {"setThreshold 1.000000013351432e-10", "setVadThreshold 4", "saveLogIntoFile 0", "setVadThreshold 4",
          "setBaseGrammar main", "runRecognizerSetup " + kModels + "hi_IN/"},
         {"log init!", "log:Desk microphone", "log:start initialization",
          "<color=red>crash:getWordsPhones empty dict</color>",
          "<color=red>crash:error on init dictionary</color>", "<color=green>init complete:false</color>"}},
    };
    for (const auto& c : cases) {
        VesperhallWorld w;
        w.make(c.set);
        EXPECT_EQ(w.library.calls, (Strings{"makeSR", c.printLog}))
            << c.what << ": nothing more before the frame";
        w.frame();
        Strings calls = w.library.since("setThreshold");
        calls.resize(std::min(calls.size(), c.calls.size()));
        EXPECT_EQ(calls, c.calls) << c.what;
        Strings lines = w.lines();
        std::reverse(lines.begin(), lines.end());
        std::erase_if(lines, [](const std::string& l) {
            return l.rfind("log:add word:", 0) == 0 || l.rfind("log:try add grammar:", 0) == 0;
        });
        EXPECT_EQ(lines, c.lines) << c.what;
    }
}

// Commands are lower-cased in the scene's own records; made-up words reach the dictionary; the microphone
// index goes as its decimal text and the language as its member's name.
TEST(Vesperhall, GrammarsAndMadeUpWords) {
    VesperhallWorld w(VesperhallWorld::Player::Desktop, {"a", "b", "c", "Fourth"});
    Vesperhall* voice = w.make([](Vesperhall& v) {
        v.grammarStructs = {{"commands", {"Rotate UP", "lam"}}};
        v.pairsOfGraphemePhonemes = {{"lam", "L AA M"}};
        v.microphoneIndex = 3;
    });
    w.frame();
    EXPECT_EQ(voice->grammarStructs[0].commands, (Strings{"rotate up", "lam"}));
    EXPECT_EQ(w.calls({"addWordIntoDictionary", "addGrammarString"}),
              (Strings{"addWordIntoDictionary rotate | R OW T EY T", "addWordIntoDictionary up | AH P",
                       "addWordIntoDictionary lam | L AA M",
                       "addGrammarString commands | " + kJsgf + "(rotate up) | (lam);"}));
    Strings lines = w.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "log:Fourth"), lines.end());
    EXPECT_EQ(Vesperhall::languageName(Vesperhall::language::hi_IN), "hi_IN");
    EXPECT_EQ(Vesperhall::languageName(Vesperhall::language::pt_PT), "pt_PT");
}

// The component lower-cases the commands itself, also where no dictionary adjusts the letter case.
TEST(Vesperhall, CommandsLowerCasedWithoutADictionary) {
    VesperhallWorld w;
    Vesperhall* voice = w.make([](Vesperhall& v) {
        v.lang = Vesperhall::language::hi_IN;
        v.grammarStructs = {{"commands", {"Rotate UP"}}};
    });
    w.frame();
    EXPECT_EQ(voice->grammarStructs[0].commands, Strings{"rotate up"});
}

// The wake phrase heard with no grammar to switch to: said so, nothing switched, nothing passed on.
TEST(Vesperhall, WakePhraseWithoutAGrammar) {
    VesperhallWorld w;
    listening(w, "home", {});
    hear(w, {"home"});
    EXPECT_EQ(w.lines(),
              (Strings{"<color=red>crash:no grammar to switch to after the keyword: grammarStructs is "
                       "empty</color>",
                       "<color=green>keyword [home] detected</color>"}));
    EXPECT_TRUE(w.calls({"changeGrammar"}).empty());
    EXPECT_TRUE(w.recorder->phrases.empty());
}

// Destroying the component disposes of its recogniser: the library recogniser is freed.
TEST(Vesperhall, DestroyFreesTheRecogniser) {
    VesperhallWorld w;
    Vesperhall* voice = listening(w, "");
    void* handle = DesktopSpeechRecognizer::_sp;
    ASSERT_NE(handle, nullptr);
    w.scene->destroy(voice->gameObject());
    w.frame();
    EXPECT_EQ(w.calls({"disposeSR"}),
              Strings{"disposeSR " + std::to_string(reinterpret_cast<std::uintptr_t>(handle))});
    EXPECT_EQ(DesktopSpeechRecognizer::_sp, nullptr);
}

}  // namespace
