// The voice component as an Android player: the permissions it waits for, and the road of a phrase from the
// recogniser plugin (the in-process fake, and the Java stand-in sending from a thread of its own).
#include <gtest/gtest.h>

#include "VesperhallWorld.h"

namespace {

using Strings = std::vector<std::string>;
using Kind = PluginHarness::Kind;

const std::string kAudio(Vesperhall::RECORD_AUDIO);
const std::string kStorage(Vesperhall::WRITE_EXTERNAL_STORAGE);

class VesperhallAndroid : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        if (!PluginHarness::available(GetParam())) GTEST_SKIP() << "built without a JDK";
        harness = &w.usePlugin(GetParam());
    }
    // The plugin's messages are handled on the main loop, at the next frame.
    void frame() {
        harness->settle();
        w.frame();
    }
    bool setUp() {
        const Strings calls = harness->calls();
        return std::find(calls.begin(), calls.end(),
                         "instance runRecognizerSetup(Ljava/lang/String;)V \"en_US\"") != calls.end();
    }

    VesperhallWorld w{VesperhallWorld::Player::Android};
    PluginHarness* harness = nullptr;
};

// Both permissions are asked for before the first frame; the set-up waits until both are granted, asking
// again every frame.
TEST_P(VesperhallAndroid, WaitsForBothPermissions) {
    const struct {
        bool audio, storage, setUp;
        Strings requests;
    } cases[] = {
        {false, false, false, {kAudio, kStorage}},
        {true, false, false, {kStorage}},  // storage refused: never set up, whatever the microphone says
        {false, true, false, {kAudio}},
        {true, true, true, {}},
    };
    for (const auto& c : cases) {
        VesperhallWorld world(VesperhallWorld::Player::Android);
        PluginHarness& plugin = world.usePlugin(GetParam());
        if (c.audio) world.permissions->grant(kAudio);
        if (c.storage) world.permissions->grant(kStorage);
        world.make();
        for (int i = 0; i < 3; ++i)
            world.frame();
        const Strings calls = plugin.calls();
        EXPECT_EQ(!calls.empty(), c.setUp) << c.audio << c.storage;
        EXPECT_EQ(world.permissions->requests(), c.requests) << c.audio << c.storage;
    }
}

// The road of a phrase on Android: the start asked for early is held until the plugin has answered its
// set-up; a phrase the plugin sends from its own thread reaches RecognitionResult on the main loop.
TEST_P(VesperhallAndroid, PhraseFromThePluginReachesTheListeners) {
    w.permissions->setAnswer(kAudio, ConfiguredPermissions::Answer::Grant);
    Vesperhall* voice = w.make([](Vesperhall& v) { v.grammarStructs = {{"mantra", {"Lamb", "home"}}}; });
    voice->onStartListening();  // as the chanting practice may, before the set-up
    frame();                    // the audio permission is granted at the request; storage is not
    frame();
    EXPECT_FALSE(setUp());
    EXPECT_EQ(w.lines(), Strings{"log init!"});

    w.permissions->grant(kStorage);  // the user allows it in the settings
    frame();
    EXPECT_TRUE(setUp());
    EXPECT_TRUE(w.recorder->inits.empty()) << "the answer waits for the main loop";
    frame();
    EXPECT_EQ(w.recorder->inits, std::vector<bool>{true});
    const Strings calls = harness->calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "instance startListening()V");
    EXPECT_NE(std::find(calls.begin(), calls.end(),
                        "instance addGrammarString(Ljava/lang/String;Ljava/lang/String;)Z \"mantra\" \"#JSGF "
                        "V1.0;grammar commands;public <command> = (lamb) | (home);\""),
              calls.end());
    Strings lines = w.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "log:startListening:True");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "<color=green>init complete:true</color>"), lines.end());

    harness->send("result", "lamb");
    EXPECT_TRUE(w.recorder->phrases.empty());
    frame();
    EXPECT_EQ(w.recorder->phrases, Strings{"lamb"});
    EXPECT_EQ(w.lines(), Strings{"<color=green>recognized [lamb]</color>"});
    harness->send("error", "no microphone");
    harness->settle();  // the two threads' messages in this order
    harness->send("log", "listening");
    frame();
    EXPECT_EQ(w.lines(), (Strings{"log:listening", "<color=red>crash:no microphone</color>",
                                  "<color=green>recognized [lamb]</color>"}));
}

INSTANTIATE_TEST_SUITE_P(Plugin, VesperhallAndroid, ::testing::Values(Kind::Fake, Kind::Java),
                         [](const auto& info) { return info.param == Kind::Fake ? "Fake" : "Java"; });

}  // namespace
