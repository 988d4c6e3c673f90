// The desktop back end against a recording stand-in for the native library.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>

#include "FakeSpeechLibrary.h"
#include "VoiceWorld.h"

namespace {

using Strings = std::vector<std::string>;

// Expected model paths are this folder plus the language and a slash, as in en_US/, and call lines
// are compared as whole texts, so the trailing slash here matters.
const std::string kModels =
    std::string(STILLROOM_CONTENT_DIR) + "/StreamingAssets/Vesperhall/acousticModels/";

// Connects the recording library to a simulated world and leaves making the back end to the test.
// fake is declared before voice and so outlives it, which is needed because the end of the world
// still calls disposeSR in the library if a handle is held.
class DesktopFake : public ::testing::Test {
protected:
    explicit DesktopFake(std::vector<std::string> devices = {"Desk microphone", "Headset"})
        : voice(devices) {}

    // This has to happen before voice.make(), because constructing the back end already calls
    // makeSR.
    void SetUp() override { voice.libraries->provide(fake.library()); }

    std::vector<GrammarFileStruct> grammars = {{"main", {"Rotate up", "lamb"}}};
    FakeSpeechLibrary fake;
    VoiceWorld voice;
};

TEST_F(DesktopFake, InitialisationCallsTheLibraryInOrder) {
    auto recognizer = voice.make();
    voice.setUp(*recognizer, grammars, "", "en_US", "0", 1.5);
    // The whole sequence from construction to the last grammar. The caller's 1.5 goes out first
    // and 4 after it, so the order of these two lines decides which value holds when the model is
    // set up. Words are sent before the grammar that uses them, in lower case although the command
    // is written Rotate up. Without a wake phrase there is no setKeyword.
    EXPECT_EQ(fake.calls, (Strings{
                              "makeSR",
                              "printLog 1",
                              "setThreshold 1.000000013351432e-10",
                              "setVadThreshold 1.5",
                              "saveLogIntoFile 0",
                              "setVadThreshold 4",  // in force from now on
                              "setBaseGrammar main",
                              "runRecognizerSetup " + kModels + "en_US/",
                              "addWordIntoDictionary rotate | R OW T EY T",
                              "addWordIntoDictionary up | AH P",
                              "addWordIntoDictionary lamb | L AE M",
                              "addGrammarString main | #JSGF V1.0;grammar commands;public <command> = "
                              "(rotate up) | (lamb);",
                          }));
    // The set has a single element, so the handles recorded by the library were all the one kept
    // in the static _sp.
    EXPECT_EQ(fake.handles, std::set<void*>{DesktopSpeechRecognizer::_sp});
    EXPECT_EQ(
        voice.parent.events,
        (Strings{"log:Desk microphone", "log:start initialization", "log:add word:rotate phones:R OW T EY T",
                 "log:add word:up phones:AH P", "log:add word:lamb phones:L AE M",
                 "log:try add grammar: main\n#JSGF V1.0;grammar commands;public <command> = (rotate up) | "
                 "(lamb);",
                 "init:true"}));

    // Listening, a phrase, the switches, the end.
    fake.calls.clear();
    // Each poll takes the next text: the first frame gets the empty one, which is not reported,
    // and the second gets lamb.
    fake.results = {"", "lamb"};
    recognizer->startListening();
    voice.frame(*recognizer);
    voice.frame(*recognizer);
    recognizer->switchGrammar("main");
    recognizer->searchKeyword();
    // Copied before Dispose(), which sets _sp to null.
    const void* handle = DesktopSpeechRecognizer::_sp;
    recognizer->Dispose();
    // A default frame brings 640 bytes, which is 320 samples of two bytes, or 20 ms at 16000
    // samples a second. At the end the library receives only disposeSR; the recording is ended at
    // the microphone, as the last check shows.
    EXPECT_EQ(fake.calls,
              (Strings{"startListeningMic", "readMicBuffer 640", "getRecognitionResult", "readMicBuffer 640",
                       "getRecognitionResult", "changeGrammar main", "setSearchKeyword",
                       "disposeSR " + std::to_string(reinterpret_cast<std::uintptr_t>(handle))}));
    EXPECT_EQ(voice.parent.results, Strings{"lamb"});
    EXPECT_EQ(DesktopSpeechRecognizer::_sp, nullptr);
    EXPECT_FALSE(voice.microphone->isRecording("Desk microphone"));
}

// Each row: what the library refuses (or the set-up asked for), the reports and the last calls made.
TEST_F(DesktopFake, InitialisationStopsAtTheFirstRefusal) {
    struct Row {
        const char* name;
        std::set<std::string> refused;
        std::string keyword, language, microphone;
        Strings events;  // from the first of them on; the reports begin with them when it names a device
        std::string lastCall;
        std::map<std::string, std::string> reasons = {};  // what the library says of a refusal
    };
    const std::string jsgf = "#JSGF V1.0;grammar commands;public <command> = (rotate up) | (lamb);";
    const Row rows[] = {
        {"model refused, ru_RU folder",
         {"runRecognizerSetup " + kModels + "ru_RU/"},
         "",
         "ru_RU",
         "0",
         {"log:start initialization", "error:crash on init  " + kModels + "ru_RU/", "init:false"},
         "runRecognizerSetup " + kModels + "ru_RU/"},
        {"model refused with its reason",
         {"runRecognizerSetup " + kModels + "ru_RU/"},
         "",
         "ru_RU",
         "0",
         {"log:start initialization", "error:crash on init  " + kModels + "ru_RU/",
          "error:missing model file '" + kModels + "ru_RU/means'", "init:false"},
         "runRecognizerSetup " + kModels + "ru_RU/",
         {{"runRecognizerSetup " + kModels + "ru_RU/", "missing model file '" + kModels + "ru_RU/means'"}}},
        {"second of three words refused",
         {"addWordIntoDictionary up | AH P"},
         "",
         "en_US",
         "0",
         {"log:add word:rotate phones:R OW T EY T", "log:add word:up phones:AH P",
          "error:crash on add word into dictionary :[up] phones:[AH P]", "init:false"},
         "addWordIntoDictionary up | AH P"},
        {"grammar refused",
         {"addGrammarString main | " + jsgf},
         "home",
         "en_US",
         "0",
         {"log:try add grammar: main\n" + jsgf, "error:crash on add grammar  main", "init:false"},
         "addGrammarString main | " + jsgf},
        {"no dictionary for the language",
         {},
         "",
         "zh_CN",
         "0",
         {"error:getWordsPhones empty dict", "error:error on init dictionary", "init:false"},
         "runRecognizerSetup " + kModels + "zh_CN/"},
        {"wake phrase",
         {},
         "Home",
         "en_US",
         "0",
         {"log:try add grammar: main\n" + jsgf, "log:try add keyword:home", "init:true"},
         "setKeyword home"},
        {"second device",
         {},
         "",
         "en_US",
         "1",
         {"log:Headset", "log:start initialization"},
         "addGrammarString main | " + jsgf},
        {"not a number: the first device, not logged",
         {},
         "",
         "en_US",
         "abc",
         {"log:start initialization"},
         "addGrammarString main | " + jsgf},
        {"index past the list: the first device, after an error",
         {},
         "",
         "en_US",
         "7",
         {"error:no capture device at index 7 (2 in the list); taking the first", "log:Desk microphone",
          "log:start initialization"},
         "addGrammarString main | " + jsgf},
        {"index equal to the number of devices: one past the last",
         {},
         "",
         "en_US",
         "2",
         {"error:no capture device at index 2 (2 in the list); taking the first", "log:Desk microphone",
          "log:start initialization"},
         "addGrammarString main | " + jsgf},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        fake.refused = row.refused;
        fake.reasons = row.reasons;
        fake.calls.clear();
        voice.parent = RecordingParent();
        std::vector<GrammarFileStruct> records = grammars;
        auto recognizer = voice.make();
        voice.setUp(*recognizer, records, row.keyword, row.language, row.microphone);
        const auto& events = voice.parent.events;
        auto first = std::find(events.begin(), events.end(), row.events.front());
        ASSERT_NE(first, events.end()) << ::testing::PrintToString(events);
        const Strings tail(first,
                           std::min(events.end(), first + static_cast<std::ptrdiff_t>(row.events.size())));
        EXPECT_EQ(tail, row.events) << ::testing::PrintToString(events);
        if (row.microphone != "0") {
            EXPECT_EQ(first, events.begin()) << ::testing::PrintToString(events);
        }
        EXPECT_EQ(fake.calls.back(), row.lastCall);
    }
}

// The samples a sound is made of, as the microphone records them: value k is `k` 16-bit steps.
std::unique_ptr<AudioClip> ramp(int count) {
    auto clip = std::make_unique<AudioClip>();
    // At the recogniser's own rate one clip sample becomes one recorded sample, so positions in
    // the clip and in the library's data can be compared one to one.
    clip->frequency = DesktopSpeechRecognizer::SAMPLE_RATE;
    // The values climb from -1000 to 999 and start over after 2000 samples, so a lost or repeated
    // sample shifts what follows it. Divided by 32767 here, each value returns to the same whole
    // number when the back end multiplies and rounds.
    for (int k = 0; k < count; ++k)
        clip->data.push_back(static_cast<float>(k % 2000 - 1000) / 32767.0f);
    return clip;
}

// Starts each test with a back end that is initialized and listening, and with an empty call list.
// The back end belongs to this derived class, so it is destroyed before the world and the library
// of the base fixture.
class DesktopListening : public DesktopFake {
protected:
    void SetUp() override {
        // Provides the library, so it must come before make().
        DesktopFake::SetUp();
        recognizer = voice.make();
        voice.setUp(*recognizer, grammars);
        recognizer->startListening();
        fake.calls.clear();
    }
    Strings frame(double seconds) {
        // Only this frame's calls are returned. The sound data gathered by the fake is left alone,
        // so fake.samples() still covers the whole test.
        fake.calls.clear();
        voice.frame(*recognizer, seconds);
        return fake.calls;
    }
    std::unique_ptr<DesktopSpeechRecognizer> recognizer;
};

// Every sample recorded reaches the library once, in order: a frame without new samples makes no call,
// a frame of more than 2500 samples is handed over in parts, and a frame that sees the ring wrap around
// takes the samples on both sides of it.
TEST_F(DesktopListening, EverySampleIsHandedOverOnceInParts) {
    // Three seconds of sound, longer than the roughly 1.83 s that the test records, so the clip
    // does not run out.
    auto sound = ramp(48000);
    // Played from the present moment, so that sample 0 of the clip is the first sample recorded.
    voice.capture->play("Desk microphone", *sound, voice.world.time().timeAsDouble());
    const Strings frame20ms = {"readMicBuffer 640", "getRecognitionResult"};
    EXPECT_EQ(frame(0.02), frame20ms);  // 320 samples
    EXPECT_EQ(frame(0.0), Strings{});
    // The 4800 samples are split into 2500 and 2300, that is 5000 and 4600 bytes, and each part is
    // followed by a poll of its own.
    EXPECT_EQ(frame(0.3), (Strings{"readMicBuffer 5000", "getRecognitionResult", "readMicBuffer 4600",
                                   "getRecognitionResult"}));  // 4800 samples
    double recorded = 0.32;
    // Steps of 20 ms take the time from 0.32 s to 0.98 s, about sample 15680 in a ring of 16000.
    // The next frame then reaches the end of the ring, and the position falls below the one kept
    // in before.
    while (recorded + 0.02 < 0.99) {  // to just before the end of the one-second ring
        frame(0.02);
        recorded += 0.02;
    }
    const int before = voice.microphone->getPosition("Desk microphone");
    EXPECT_EQ(frame(0.02), frame20ms);
    EXPECT_LT(voice.microphone->getPosition("Desk microphone"), before);  // wrapped
    // At 72 frames a second a frame lasts 222.2 samples, so the number per frame varies, and any
    // rounding loss would add up. The 60 frames make about 13333 samples, too few to go round the
    // ring a second time.
    for (int i = 0; i < 60; ++i)
        frame(1.0 / 72.0);  // 222 or 223 samples

    const auto fed = fake.samples();
    // 0.98 + 0.02 + 60/72 s is about 1.8333 s, or 29333 samples. The total is checked as well as
    // the values, because losing exactly 2000 samples would leave the repeating pattern intact.
    const int count = static_cast<int>(std::lround((recorded + 0.02 + 60.0 / 72.0) * 16000));
    ASSERT_EQ(static_cast<int>(fed.size()), count);
    for (int k = 0; k < count; ++k)
        ASSERT_EQ(fed[static_cast<std::size_t>(k)], k % 2000 - 1000) << "sample " << k;
}

// Samples become 16-bit little-endian pairs: value × 32767 in single precision, rounded half to even;
// values beyond -1 to 1 are clamped.
TEST_F(DesktopListening, SamplesBecomeLittleEndianPairs) {
    // The float just beside x / 32767 whose product with 32767 is exactly x.
    auto scaledTo = [](float x) {
        // The division rounds, so multiplying back can miss x slightly; each pass moves v to the
        // next float in the direction needed. The product must be exact, because 2.5 only tests
        // how halves are rounded if it does not arrive as a shade less or more.
        float v = x / 32767.0f;
        for (int i = 0; i < 8 && v * 32767.0f != x; ++i)
            v = std::nextafter(v, v * 32767.0f < x ? 2.0f : -2.0f);
        EXPECT_EQ(v * 32767.0f, x);
        return v;
    };
    struct Row {
        float sample;
        std::uint8_t low, high;
    };
    // Some rows traced: 0.5 gives 16383.5, which goes to the even 16384, 0x4000, stored as 00 40.
    // 2.5 and 1.5 both give 2, and -2.5 gives -2, 0xFFFE. -1 gives -32767, 0x8001, while -2 ends
    // at -32768, 0x8000, so the lower limit is that of a 16-bit number.
    const Row rows[] = {
        {0.5f, 0x00, 0x40},      {-0.5f, 0x00, 0xC0},           {1.0f, 0xFF, 0x7F},
        {-1.0f, 0x01, 0x80},     {scaledTo(2.5f), 2, 0},        {scaledTo(1.5f), 2, 0},
        {scaledTo(-0.5f), 0, 0}, {scaledTo(-2.5f), 0xFE, 0xFF}, {1.5f, 0xFF, 0x7F},
        {-2.0f, 0x00, 0x80},
    };
    auto sound = std::make_unique<AudioClip>();
    sound->frequency = 16000;
    for (const auto& row : rows)
        sound->data.push_back(row.sample);
    voice.capture->play("Desk microphone", *sound, voice.world.time().timeAsDouble());
    // 20 ms are 320 samples, so a single frame carries all the rows.
    frame(0.02);
    ASSERT_GE(fake.bytes.size(), 2 * std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(fake.bytes[2 * i], rows[i].low) << "row " << i;
        EXPECT_EQ(fake.bytes[2 * i + 1], rows[i].high) << "row " << i;
    }
}

TEST_F(DesktopListening, FailuresWhileListening) {
    // A read refused: reported, no poll, the next frame carries on.
    fake.refused = {"readMicBuffer 640"};
    EXPECT_EQ(frame(0.02), Strings{"readMicBuffer 640"});
    EXPECT_EQ(voice.parent.errors, Strings{"Can't read microphone buffer"});
    fake.refused.clear();
    fake.results = {"", "lamb"};
    frame(0.02);
    EXPECT_TRUE(voice.parent.results.empty());  // an empty text is no phrase
    frame(0.02);
    EXPECT_EQ(voice.parent.results, Strings{"lamb"});

    // Switches refused.
    fake.refused = {"changeGrammar other", "setSearchKeyword"};
    recognizer->switchGrammar("other");
    recognizer->searchKeyword();
    // The parent still holds the error from the refused read, hence three entries in the order in
    // which they occurred.
    EXPECT_EQ(voice.parent.errors, (Strings{"Can't read microphone buffer", "Can't switch grammar to other",
                                            "Can't searchKeyword"}));

    // Stopped: nothing is processed, and a second stop leaves the recording alone.
    recognizer->stopListening();
    EXPECT_FALSE(voice.microphone->isRecording("Desk microphone"));
    EXPECT_EQ(frame(0.02), Strings{});
    // The test itself starts this recording on the same device. The back end has already stopped,
    // so its second stop must not end a recording that it did not start.
    voice.microphone->start("Desk microphone", true, 1, 16000);
    recognizer->stopListening();
    EXPECT_TRUE(voice.microphone->isRecording("Desk microphone"));

    // A start the library refuses is reported once; processing stays idle.
    fake.refused = {"startListeningMic"};
    voice.parent = RecordingParent();
    recognizer->startListening();
    EXPECT_EQ(voice.parent.errors, Strings{"Can't start listening"});
    // Later frames do not retry the failed start, so neither a call nor another error follows.
    EXPECT_EQ(frame(0.02), Strings{});
    EXPECT_EQ(voice.parent.errors.size(), 1u);
}

// A start asked for before initialization waits for it, and a stop before then cancels it.
TEST_F(DesktopFake, EarlyStartIsCarriedOutAfterInitialisation) {
    auto recognizer = voice.make();
    recognizer->startListening();
    voice.frame(*recognizer);
    // since() finds a call by its name without the arguments and gives the calls from there on, so
    // an empty list means that there was no such call.
    EXPECT_TRUE(fake.since("startListeningMic").empty());
    voice.setUp(*recognizer, grammars);
    EXPECT_EQ(fake.since("addGrammarString").size(), 2u);  // then the start
    EXPECT_EQ(fake.calls.back(), "startListeningMic");
    EXPECT_EQ(voice.parent.events.back(), "init:true");
    voice.frame(*recognizer);
    EXPECT_EQ(fake.calls.back(), "getRecognitionResult");

    auto cancelled = voice.make();
    cancelled->startListening();
    cancelled->stopListening();
    // Without this, the start made by the first back end would still be in the list and be found
    // below.
    fake.calls.clear();
    voice.setUp(*cancelled, grammars);
    EXPECT_TRUE(fake.since("startListeningMic").empty());
}

// The handle is one for the run: a second back end replaces it without freeing the first recogniser, and
// the handle still held when the world ends is freed then.
TEST(DesktopHandle, OneHandleForTheRunFreedAtItsEnd) {
    // Declared outside the block, so that it is still there to record the call made when voice is
    // destroyed.
    FakeSpeechLibrary fake;
    {
        VoiceWorld voice;
        // _sp is static and outlives any single test, so this also checks that no earlier test in
        // the run has left a handle behind.
        EXPECT_EQ(DesktopSpeechRecognizer::_sp, nullptr);
        voice.libraries->provide(fake.library());
        auto first = voice.make();
        void* firstHandle = DesktopSpeechRecognizer::_sp;
        auto second = voice.make();
        EXPECT_NE(DesktopSpeechRecognizer::_sp, firstHandle);
        EXPECT_TRUE(fake.since("disposeSR").empty());
        fake.calls.clear();
        // Destroying the back ends calls nothing in the library: the one call recorded after the
        // block comes from the end of the world, and it carries the newer of the two handles.
        first.reset();
        second.reset();
    }
    EXPECT_EQ(fake.calls, Strings{"disposeSR " + std::to_string(fake.lastHandle)});
    EXPECT_EQ(DesktopSpeechRecognizer::_sp, nullptr);
}

// A missing library or entry point is reported to the owner, initialization reports "false", and
// nothing crashes later.
TEST(DesktopMissing, MissingLibraryOrEntryPointsFailTheInitialisation) {
    struct Row {
        const char* name;
        std::set<std::string> missing;  // entry points; "library" for the whole library
        std::string keyword;
        std::string error;
    };
    // The setKeyword row has a wake phrase because that function is only called when there is one;
    // the other rows can do without.
    const Row rows[] = {
        {"no library",
         {"library"},
         "",
         "can't load the native library SpeechRecognizer: no libSpeechRecognizer.so"},
        {"no setKeyword",
         {"setKeyword"},
         "home",
         "the native library SpeechRecognizer has no entry point setKeyword"},
        {"no makeSR", {"makeSR"}, "", "the native library SpeechRecognizer has no entry point makeSR"},
        {"no runRecognizerSetup",
         {"runRecognizerSetup"},
         "",
         "the native library SpeechRecognizer has no entry point runRecognizerSetup"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FakeSpeechLibrary fake;
        fake.missing = row.missing;
        VoiceWorld voice({"Desk microphone"}, "/nonexistent");
        if (!row.missing.contains("library")) voice.libraries->provide(fake.library());
        MemoryLogSink engineLog;
        // Attached before make(), because a failure during construction has no owner to go to and
        // is written to the engine log instead.
        voice.world.log().addSink(&engineLog);
        auto recognizer = voice.make();
        std::vector<GrammarFileStruct> grammars = {{"main", {"lamb"}}};
        voice.setUp(*recognizer, grammars, row.keyword);
        EXPECT_EQ(voice.parent.initResults, Strings{"false"});
        ASSERT_FALSE(voice.parent.errors.empty());
        // The first error has to name the missing piece itself, not a later consequence of it. It
        // is looked for as part of the message, so other text may surround it.
        EXPECT_NE(voice.parent.errors.front().find(row.error), std::string::npos)
            << ::testing::PrintToString(voice.parent.errors);
        if (row.missing.contains("library") || row.missing.contains("makeSR")) {
            ASSERT_FALSE(engineLog.lines.empty());  // said at construction already, with no owner yet
            EXPECT_NE(engineLog.lines.front().text.find(row.error), std::string::npos);
        }
        recognizer->startListening();
        voice.frame(*recognizer);
        recognizer->Dispose();
        // engineLog is declared after voice and therefore destroyed before it, so the world's
        // logger must not keep its address.
        voice.world.log().removeSink(&engineLog);
    }
}

// Passes an empty device list in place of the two default microphones.
class DesktopWithoutDevices : public DesktopFake {
protected:
    DesktopWithoutDevices() : DesktopFake({}) {}
};

TEST_F(DesktopWithoutDevices, NoCaptureDeviceIsReportedAndNothingIsRecorded) {
    auto recognizer = voice.make();
    voice.setUp(*recognizer, grammars);
    // A missing device is reported but does not fail the initialization, which still ends with
    // true.
    EXPECT_EQ(voice.parent.errors.front(), "no capture device: the list of microphones is empty");
    EXPECT_EQ(voice.parent.initResults, Strings{"true"});
    recognizer->startListening();
    // The brackets are empty because there is no device name to put in them. Recording is tried
    // before the library is told to listen, so when it fails startListeningMic is not called, and
    // later frames have nothing to hand over.
    EXPECT_EQ(voice.parent.errors.back(), "Can't record from the capture device []");
    EXPECT_TRUE(fake.since("startListeningMic").empty());
    voice.frame(*recognizer);
    EXPECT_TRUE(fake.since("readMicBuffer").empty());
}

}  // namespace
