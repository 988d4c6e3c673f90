#include <gtest/gtest.h>

#include "PracticeWorld.h"
#include "engine/platform/NativeLibraries.h"
#include "practices/lvl.h"
#include "tests/voice/FakeSpeechLibrary.h"

namespace {

// The chanting practice as the scene sets it up: seven chakras, the voice component (on the stand-in of
// the native library) and the heads-up text.
struct Chanting {
    explicit Chanting(double fps = 60.0) : w(fps) {
        w.world.service<NativeLibraries>()->provide(library.library());
        voice = w.object("Voice")->addComponent<Vesperhall>();
        hud = w.object("HUD")->addComponent<Text>();
        SceneObject* chakras = w.object("Chakras");
        for (int i = 0; i < 7; ++i)
            stack.push_back(w.object(("Chakra " + std::to_string(i + 1)).c_str(), chakras)
                                ->addComponent<ChakraControl>());
        practice = w.object("Practice")->addComponent<lvl>();
        practice->VSP = Ref<Vesperhall>(voice);
        practice->T = Ref<Text>(hud);
        for (ChakraControl* c : stack)
            practice->stack.push_back(Ref<ChakraControl>(c));
        voice->RecognitionResult.listeners.push_back({Ref<Component>(practice), "Recognize"});
    }

    // Runs past the start gate (5 s of frames).
    void pastTheGate() { w.world.runUntil(5.1); }
    // A word recognised now, then frames until its fill has ended (at most 10 s of them).
    void fill(const std::string& word) {
        practice->Recognize(word);
        stepWhile([&] { return practice->pumpit; });
    }
    template <class Condition>
    int stepWhile(Condition condition) {
        int frames = 0;
        const double end = w.world.time().timeAsDouble() + 10.0;
        for (; condition() && w.world.time().timeAsDouble() < end; ++frames)
            w.world.step();
        return frames;
    }
    int starts() const {
        return static_cast<int>(std::count(library.calls.begin(), library.calls.end(), "startListeningMic"));
    }

    FakeSpeechLibrary library;  // outlives the world
    PracticeWorld w;
    Vesperhall* voice = nullptr;
    Text* hud = nullptr;
    std::vector<ChakraControl*> stack;
    lvl* practice = nullptr;
};

// One second after its start the practice asks the voice component to listen, once for its life.
TEST(lvl, AsksToListenOnceOneSecondAfterItsStart) {
    Chanting c;
    c.w.world.runUntil(0.99);
    EXPECT_EQ(c.starts(), 0);
    c.w.world.runUntil(1.05);
    EXPECT_EQ(c.starts(), 1);
    c.voice->onStopListening();
    c.w.world.runUntil(3.0);
    EXPECT_EQ(c.starts(), 1);
    EXPECT_EQ(c.practice->Recogs, (std::vector<std::string>{"ЛАМ", "ВАМ", "РАМ", "ЯМ", "ХАМ", "ОМ", "АУМ"}));
    EXPECT_EQ(c.practice->approve.size(), 7u);
    EXPECT_EQ(c.practice->approve[5], (std::vector<std::string>{"home", "bom", "bomb", "on"}));
}

// A word accepted in the first 5 s is logged, then dropped at the next frame without adding anything:
// early on, and between 3 and 5 s.
TEST(lvl, StartGateDropsEarlyWords) {
    Chanting c;
    for (double at : {2.0, 3.5, 4.9}) {
        SCOPED_TRACE(at);
        c.w.world.runUntil(at);
        c.voice->onRecognitionResult("lamb");  // as the recogniser reports it
        EXPECT_TRUE(c.practice->pumpit);
        EXPECT_EQ(c.practice->Word, "ЛАМ");
        c.w.world.step();
        EXPECT_FALSE(c.practice->pumpit);
    }
    EXPECT_EQ(c.w.logged.count("Recognize lamb"), 3);
    c.w.world.runUntil(5.1);
    EXPECT_EQ(c.practice->currentLVL, 0.0f);
    EXPECT_EQ(c.hud->text, "Chakra: 1: 0%");
    c.fill("lamb");
    EXPECT_NEAR(c.practice->currentLVL, 1.0f / 7.0f, 1e-3f);
}

// Which words start a fill: only the current chakra's, exactly, and none while a fill runs or when every
// chakra is full.
TEST(lvl, AcceptsOnlyTheCurrentChakrasWords) {
    const struct {
        int current;
        bool running;
        const char* word;
        bool accepted;
        const char* label;
    } cases[] = {
        {0, false, "lamb", true, "ЛАМ"}, {0, false, "long", true, "ЛАМ"}, {0, false, "Lamb", false, ""},
        {0, false, "lamb ", false, ""},  {0, false, "van", false, ""},    {1, false, "lamb", true, "ВАМ"},
        {1, false, "warm", true, "ВАМ"}, {4, false, "home", true, "ХАМ"}, {6, false, "bomb", true, "АУМ"},
        {6, false, "on", false, ""},     {7, false, "home", false, ""},   {0, true, "lamb", false, "x"},
        {-1, false, "lamb", false, ""},
    };
    Chanting c;
    c.pastTheGate();
    for (const auto& k : cases) {
        c.w.logged.clear();
        c.practice->current = k.current;
        c.practice->pumpit = k.running;
        c.practice->pumpitTime = 1.0f;
        c.practice->Word = k.running ? "x" : "";
        c.practice->Recognize(k.word);
        EXPECT_EQ(c.practice->pumpit, k.accepted || k.running) << k.current << " " << k.word;
        EXPECT_EQ(c.practice->Word, k.label) << k.current << " " << k.word;
        EXPECT_EQ(c.practice->pumpitTime, k.accepted ? 0.0f : 1.0f) << "a running fill is not extended";
        EXPECT_EQ(c.w.logged.count("Recognize "), k.accepted ? 1 : 0) << k.word;
    }
}

// One word fills a chakra by one seventh over 5 s of frames (about 300 at 60 per second), or by a hair
// more when the last frame of the fill reaches past 5 s; seven words fill it, whatever the frame rate.
// The chakra's alpha follows the level.
TEST(lvl, SevenWordsFillAChakra) {
    for (double fps : {30.0, 60.0, 72.0, 90.0, 47.0}) {
        Chanting c(fps);
        c.pastTheGate();
        c.practice->Recognize("lamb");
        const int frames = c.stepWhile([&] { return c.practice->pumpit; });
        EXPECT_GE(frames - 1, static_cast<int>(5.0 * fps) - 1) << fps;  // the last frame ends the fill
        EXPECT_LE(frames - 1, static_cast<int>(5.0 * fps) + 1) << fps;
        EXPECT_GE(c.practice->currentLVL, 1.0f / 7.0f - 1e-5f) << fps;
        EXPECT_LE(c.practice->currentLVL, 1.0f / 7.0f + 1.0f / static_cast<float>(fps) / 35.0f + 1e-5f)
            << fps;
        EXPECT_NEAR(c.stack[0]->alpha, c.practice->currentLVL * 0.8f + 0.2f, 1e-6f);
        EXPECT_EQ(c.practice->Word, "");
        for (int i = 2; i <= 6; ++i)
            c.fill("plum");
        EXPECT_EQ(c.practice->current, 0) << fps;
        c.fill("long");
        EXPECT_EQ(c.practice->current, 1) << fps << ": seven words fill the first chakra";
    }
}

TEST(lvl, HeadsUpTextFollowsTheFill) {
    Chanting c(60.0);
    c.pastTheGate();
    c.fill("lamb");
    EXPECT_EQ(c.hud->text, "Chakra: 1: 14%");
}

// When a chakra becomes full the next is current, and a fill running at that moment carries on there.
TEST(lvl, FullChakraHandsOverAndTheFillCarriesOn) {
    Chanting c(60.0);
    c.pastTheGate();
    c.practice->currentLVL = 0.99f;  // full after 0.35 s of the next fill
    c.practice->Recognize("lamb");
    c.stepWhile([&] { return c.practice->current == 0; });
    const float first = c.stack[0]->alpha;
    EXPECT_GE(first, 0.99f);
    c.fill("lamb");  // the running fill, on the second chakra: no new word is taken
    EXPECT_EQ(c.practice->current, 1);
    EXPECT_NEAR(c.practice->currentLVL, (5.0f - 0.35f) / 35.0f, 3.0f / 60.0f / 35.0f);
    EXPECT_NEAR(c.stack[1]->alpha, c.practice->currentLVL * 0.8f + 0.2f, 1e-6f);
    EXPECT_EQ(c.stack[0]->alpha, first) << "the full chakra keeps its last alpha";
    EXPECT_EQ(c.hud->text, "Chakra: 2: 13%");
}

// When the seventh chakra is full nothing changes any more.
TEST(lvl, AfterTheLastChakraNothingChanges) {
    Chanting c(60.0);
    c.pastTheGate();
    c.practice->current = 6;
    c.practice->currentLVL = 0.99f;
    c.practice->Recognize("home");
    c.stepWhile([&] { return c.practice->current == 6; });
    EXPECT_EQ(c.practice->current, 7);
    const std::string shown = c.hud->text;
    EXPECT_EQ(shown, "Chakra: 7: 100%") << "the text of the frame before";
    const Vec3 scale = c.stack[6]->transform().localScale();
    c.w.world.runFrames(30);
    c.practice->Recognize("home");
    c.w.world.runFrames(30);
    EXPECT_EQ(c.practice->currentLVL, 0.0f);
    EXPECT_EQ(c.hud->text, shown);
    EXPECT_EQ(c.stack[6]->transform().localScale(), scale);
}

// The current chakra's scale is 1 + a triangle wave of the engine time: 1.0 at 0, 1.2 at 0.4 s, period 0.8 s.
TEST(lvl, CurrentChakraPulsesWithTheEngineTime) {
    const struct {
        double t;
        float scale;
    } cases[] = {{0.2, 1.1f}, {0.4, 1.2f}, {0.6, 1.1f}, {0.8, 1.0f}, {1.0, 1.1f}, {1.3, 1.15f}, {2.4, 1.0f}};
    Chanting c(10.0);
    for (const auto& k : cases) {
        c.w.world.runUntil(k.t);
        EXPECT_NEAR(c.stack[0]->transform().localScale().x, k.scale, 1e-4f) << k.t;
        EXPECT_EQ(c.stack[0]->transform().localScale(), Vec3(c.stack[0]->transform().localScale().x));
    }
    EXPECT_EQ(c.stack[1]->transform().localScale(), Vec3(1.0f)) << "only the current chakra pulses";
}

TEST(lvl, TextShowsTheChakraAndItsFillInPercent) {
    const struct {
        int current;
        float level;
        const char* text;
    } cases[] = {{0, 0.0f, "Chakra: 1: 0%"},
                 {2, 0.57f, "Chakra: 3: 57%"},
                 {2, 0.125f, "Chakra: 3: 13%"},  // halves away from zero
                 {6, 0.996f, "Chakra: 7: 100%"}};
    Chanting c;
    for (const auto& k : cases) {
        c.practice->current = k.current;
        c.practice->currentLVL = k.level;
        c.w.world.step();
        EXPECT_EQ(c.hud->text, k.text);
    }
}

// Without its references the practice does nothing and says which one is missing.
TEST(lvl, MissingReferencesDoNothing) {
    Chanting c;
    c.practice->VSP = Ref<Vesperhall>();
    c.w.world.runUntil(6.0);
    EXPECT_TRUE(c.w.logged.contains("Practice: lvl.VSP is not set; the component does nothing"));
    c.practice->Recognize("lamb");
    c.w.world.step();
    EXPECT_FALSE(c.practice->pumpit);
    EXPECT_EQ(c.hud->text, "");
    EXPECT_EQ(c.starts(), 0);
    EXPECT_EQ(c.stack[0]->transform().localScale(), Vec3(1.0f));
}

}  // namespace
