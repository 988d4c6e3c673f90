// The desktop back end with the real library "SpeechRecognizer" of the program's library folder, on Debian's
// en-US acoustic model, fed by the simulated microphone with words synthesised at build time.
#include <gtest/gtest.h>

#include <filesystem>

#include "FakeSpeechLibrary.h"
#include "VoiceWorld.h"

namespace {

using Strings = std::vector<std::string>;

std::unique_ptr<AudioClip> fixture(const std::string& name) {
    const std::string file = std::string(SPEECH_FIXTURES_DIR) + "/" + name + ".wav";
    return AudioClip::fromFile(file, name);
}

// The grammar text of the back end goes to the library as it is; commands the decoder could never hear
// are left out with an error naming them, and the library takes the rest. With the stand-in library the
// owner hears exactly the same.
TEST(DesktopDecoding, LibraryTakesTheGrammarTextAndTheCallsInOrder) {
    const std::vector<GrammarFileStruct> grammars = {
        {"main", {"Rotate up", "rotate down", "up | down", "don't stop", "(go)"}},
        {"other", {"home", "lamb"}},
    };
    auto reports = [&](bool real) {
        FakeSpeechLibrary fake;
        VoiceWorld voice;
        if (!real) voice.libraries->provide(fake.library());
        auto recognizer = voice.make(false);
        std::vector<GrammarFileStruct> records = grammars;
        voice.setUp(*recognizer, records, "home");
        recognizer->Dispose();
        return voice.parent.events;
    };
    const Strings real = reports(true);
    EXPECT_EQ(real, reports(false));
    const std::string main =
        "#JSGF V1.0;grammar commands;public <command> = (rotate up) | (rotate down) | (don't stop);";
    for (const std::string& expected : Strings{
             "error:dict not contains:|", "error:dict not contains:(go)",
             "error:command left out of grammar main: [up | down] (a word holds a character JSGF gives a "
             "meaning)",
             "error:command left out of grammar main: [(go)] (a word holds a character JSGF gives a meaning)",
             "log:try add grammar: main\n" + main, "log:try add keyword:home", "init:true"})
        EXPECT_NE(std::find(real.begin(), real.end(), expected), real.end()) << expected;
    EXPECT_EQ(real.back(), "init:true") << ::testing::PrintToString(real);
}

// Words spoken into the simulated microphone come back from the real decoder as phrases, one each.
TEST(DesktopDecoding, SpokenWordsArePolledAsPhrases) {
    VoiceWorld voice;
    auto recognizer = voice.make(false);
    std::vector<GrammarFileStruct> grammars = {{"main", {"rotate up", "rotate down", "lamb", "home"}}};
    voice.setUp(*recognizer, grammars);
    ASSERT_EQ(voice.parent.initResults, Strings{"true"}) << ::testing::PrintToString(voice.parent.errors);

    const char* spoken[] = {"rotate-up", "lamb", "home", "rotate-down"};  // four voices
    std::vector<std::unique_ptr<AudioClip>> clips;
    for (int i = 0; i < 4; ++i) {
        clips.push_back(fixture(spoken[i]));
        voice.capture->play("Desk microphone", *clips.back(), 0.5 + 2.0 * i);
    }
    recognizer->startListening();
    while (voice.world.time().timeAsDouble() < 9.0)
        voice.frame(*recognizer, 1.0 / 72.0);
    EXPECT_EQ(voice.parent.results, (Strings{"rotate up", "lamb", "home", "rotate down"}));
    EXPECT_TRUE(voice.parent.errors.empty()) << ::testing::PrintToString(voice.parent.errors);
    recognizer->Dispose();
}

}  // namespace
