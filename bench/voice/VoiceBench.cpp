// The desktop voice path:
// - BM_Processing: one frame of DesktopSpeechRecognizer::processing (taking the new samples from the
//   capture clip, converting them to 16-bit PCM, handing them over, polling), against a library that does
//   nothing, so that only the back end's own work is timed; 320 samples (20 ms of audio) and 222 (one
//   frame at 72 Hz). Counter "allocs": heap allocations per frame.
// - BM_WholePath: the synthesised words played into the simulated microphone and decoded by the real
//   library at 72 frames a second, world step included. Counter "rtf": seconds of work per second of audio.
// - BM_WordsPhones: the pronunciation lookup of a voice start-up in the full English dictionary.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>

#include "bench/common/HeapCount.h"
#include "engine/assets/EngineAssets.h"
#include "engine/audio/Microphone.h"
#include "engine/audio/SimulatedCapture.h"
#include "engine/core/Clock.h"
#include "engine/core/SimulatedClock.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/NativeLibraries.h"
#include "voice/DesktopSpeechRecognizer.h"
#include "voice/VoiceTypes.h"

namespace {

using Clock = std::chrono::steady_clock;

// Receives what the recogniser reports and keeps just what the benchmarks check: the outcome of
// the set-up, the number of phrases and the errors.
class Owner : public IVesperhall {
public:
    void onError(const std::string& message) override { errors.push_back(message); }
    // The outcome arrives as text, and anything but "true" counts as a failure.
    void onInitResult(const std::string& result) override { ok = result == "true"; }
    void onRecieveLogMess(const std::string&) override {}
    // Phrases are counted without looking at their text. The count keeps growing, so a round has
    // to compare it with the value at its start.
    void onRecognitionResult(const std::string&) override { ++phrases; }
    std::string getObjectName() override { return "Voice"; }
    bool ok = false;
    int phrases = 0;
    std::vector<std::string> errors;
};

// A library that accepts everything and hears nothing.
std::unique_ptr<NativeLibrary> silentLibrary() {
    using I = std::int32_t;
    // Turns a function pointer into the untyped address the table takes. The plus sign before each
    // lambda below makes it a plain function pointer, without which auto* could not match.
    auto address = [](auto* f) { return reinterpret_cast<void*>(f); };
    // The handle from makeSR is the number 1 made into a pointer: it is not null, so it passes for
    // a handle, and no function of the table reads through it. The null result of
    // getRecognitionResult stands for nothing heard.
    return NativeLibrary::fromTable(
        "SpeechRecognizer",
        {{"makeSR", address(+[]() -> void* { return reinterpret_cast<void*>(1); })},
         {"printLog", address(+[](void*, I) {})},
         {"saveLogIntoFile", address(+[](void*, I) {})},
         {"setVadThreshold", address(+[](void*, double) {})},
         {"setThreshold", address(+[](void*, double) {})},
         {"setBaseGrammar", address(+[](void*, const char*) {})},
         {"runRecognizerSetup", address(+[](void*, const char*) -> I { return 1; })},
         {"addWordIntoDictionary", address(+[](void*, const char*, const char*) -> I { return 1; })},
         {"addGrammarString", address(+[](void*, const char*, const char*) -> I { return 1; })},
         {"startListeningMic", address(+[](void*) -> I { return 1; })},
         {"readMicBuffer", address(+[](void*, const std::uint8_t* d, I n) -> I { return d && n >= 0; })},
         {"getRecognitionResult", address(+[](void*) -> const char* { return nullptr; })},
         {"disposeSR", address(+[](void*) {})}});
}

struct VoicePath {
    // The services go into the world before the recogniser is built on it, and the whole path is
    // set up and listening when the constructor returns. Callers then check owner.ok before they
    // use it.
    explicit VoicePath(bool realLibrary) : world(std::make_unique<SimulatedClock>(72.0)) {
        registerVoiceTypes(installAssets(world, STILLROOM_CONTENT_DIR));
        world.addService(Application::desktop(STILLROOM_CONTENT_DIR));
        auto simulated = std::make_unique<SimulatedCapture>();
        // The plain pointer is taken before the capture is moved into the microphone, as the
        // benchmarks still need it to play sounds. It owns nothing.
        capture = simulated.get();
        microphone = &Microphone::install(world, std::move(simulated));
        auto& libraries = world.addService(std::make_unique<NativeLibraries>());
        // Provided before the recogniser exists, so that its set-up finds the table in place of
        // the real library.
        if (!realLibrary) libraries.provide(silentLibrary());
        recognizer = std::make_unique<DesktopSpeechRecognizer>(false, world, bundles);
        grammars = {{"main", {"rotate up", "rotate down", "lamb", "home"}}};
        recognizer->keywordThreshold(static_cast<double>(1e-10f));
        recognizer->setVadThreshold(4.0);
        // Both thresholds are set before this call. Its outcome arrives through
        // owner.onInitResult().
        recognizer->initialization(&owner, "en_US", grammars, "", "0");
        recognizer->startListening();
    }
    // Runs before any member is destroyed, so the world, the owner and the resource bundles are
    // still there during Dispose().
    ~VoicePath() { recognizer->Dispose(); }

    // Declared first and therefore destroyed last, after the recogniser, which is built on it and
    // stands at the end of the list.
    World world;
    SimulatedCapture* capture;
    Microphone* microphone;
    ResourceBundles bundles{ResourceBundles::defaultRoots(STILLROOM_CONTENT_DIR)};
    Owner owner;
    std::vector<GrammarFileStruct> grammars;
    std::unique_ptr<DesktopSpeechRecognizer> recognizer;
};

void BM_Processing(benchmark::State& state) {
    const auto samples = static_cast<int>(state.range(0));
    VoicePath path(false);
    if (!path.owner.ok) return state.SkipWithError("set-up failed");
    // A steady tone, so the samples are not all zero.
    AudioClip tone;
    tone.frequency = 16000;
    // One minute of a sawtooth that repeats every 64 samples, 250 times a second, and runs from
    // -0.25 up to just above 0.24.
    for (int i = 0; i < 16000 * 60; ++i)
        tone.data.push_back(0.25f * static_cast<float>((i % 64) - 32) / 32.0f);
    path.capture->play(SimulatedCapture::kDefaultDevice, tone, 0.0);
    double now = 0.0;
    // One untimed round first, so that whatever only the first call does stays out of the
    // measurement.
    path.microphone->update(now);
    path.recognizer->processing();
    long long allocs = 0;
    for (auto _ : state) {
        // Time moves on by exactly the audio of one frame: 320 samples are 0.02 s, and 222 are
        // 0.013875 s, close to 1/72 s. The microphone gets this time directly, and the world is
        // not stepped.
        now += samples / 16000.0;
        path.microphone->update(now);
        // The microphone's update is left out of both figures: allocations and time are read after
        // it and cover processing() alone.
        const long long before = heapAllocations();
        const auto start = Clock::now();
        path.recognizer->processing();
        // UseManualTime() in the registration makes the library use this value instead of its own
        // clock.
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        allocs += heapAllocations() - before;
    }
    state.counters["allocs"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Processing)
    ->ArgName("samples")
    ->Arg(320)
    ->Arg(222)
    ->UseManualTime()
    ->Unit(benchmark::kNanosecond);

void BM_WholePath(benchmark::State& state) {
    VoicePath path(true);
    if (!path.owner.ok) return state.SkipWithError("set-up failed");
    std::vector<std::unique_ptr<AudioClip>> clips;
    for (const char* name : {"rotate-up", "lamb", "home", "rotate-down"})
        clips.push_back(AudioClip::fromFile(std::string(SPEECH_FIXTURES_DIR) + "/" + name + ".wav", name));
    // The last word starts at 6.5 s, so 2.5 s remain for it to be spoken, end in silence and be
    // recognised within its own round.
    constexpr double kSeconds = 9.0;
    double spent = 0.0;
    for (auto _ : state) {
        // The world's clock runs on from round to round, so all times of a round are relative to
        // its beginning.
        const double begin = path.world.time().timeAsDouble();
        // The four words start 0.5, 2.5, 4.5 and 6.5 s into the round, far enough apart to be
        // heard as separate phrases.
        for (std::size_t i = 0; i < clips.size(); ++i)
            path.capture->play(SimulatedCapture::kDefaultDevice, *clips[i],
                               begin + 0.5 + 2.0 * static_cast<double>(i));
        const int before = path.owner.phrases;
        const auto start = Clock::now();
        // About 648 frames a round at 72 per second. The world steps first, so that processing()
        // works on the frame's new time.
        while (path.world.time().timeAsDouble() < begin + kSeconds) {
            path.world.step();
            path.recognizer->processing();
        }
        spent += std::chrono::duration<double>(Clock::now() - start).count();
        // A missed word or a false hit changes the count and aborts the benchmark, so the factor
        // is reported only when every round gave four phrases.
        if (path.owner.phrases - before != 4) return state.SkipWithError("expected four phrases a round");
    }
    // For example, 0.9 s of work in one round of 9 s gives 0.1.
    state.counters["rtf"] = spent / (kSeconds * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_WholePath)->Unit(benchmark::kMillisecond)->UseRealTime();

// The lookup alone: a recogniser that opens the protected operation.
class Lookup : public DesktopSpeechRecognizer {
public:
    using DesktopSpeechRecognizer::DesktopSpeechRecognizer;
    using DesktopSpeechRecognizer::getWordsPhones;
};

void BM_WordsPhones(benchmark::State& state) {
    World world;
    // The lookup is called without initialising the recogniser first; the silent table takes the
    // real library's place here too.
    world.addService(std::make_unique<NativeLibraries>()).provide(silentLibrary());
    ResourceBundles bundles(ResourceBundles::defaultRoots(STILLROOM_CONTENT_DIR));
    Lookup lookup(false, world, bundles);
    for (auto _ : state) {
        // Grammars and keyword are made anew in each iteration, so every lookup starts from the
        // same input. Building them is a small part of the measured time.
        std::vector<GrammarFileStruct> grammars = {
            {"chakras",
             {"lamb", "plum", "long", "van", "rom", "mom", "one", "warm", "drum", "run", "yam", "yum", "bom",
              "hum", "home", "bomb", "on"}}};
        std::string keyword = "home";
        auto words = lookup.getWordsPhones("en_US", grammars, keyword);
        // The grammar lists 17 different words and the keyword "home" is one of them, so it must
        // not add an eighteenth. A null result counts as a failure as well.
        if (!words || words->size() != 17) return state.SkipWithError("lookup failed");
    }
}
BENCHMARK(BM_WordsPhones)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
