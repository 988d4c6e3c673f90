// Real-time factor of decoding goforward.raw through libSpeechRecognizer's entry points (as the desktop back
// end feeds it: a block per frame, a poll after each), and of the same work on the bare decoder, in one run.
// The counter "rtf" is seconds of decoding per second of audio; BM_LibraryOverDecoder alternates the two and
// reports their ratio.
#include <benchmark/benchmark.h>
#include <pocketsphinx.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SpeechRecognizer.h"

namespace {

// The path ends in a slash and goes to the library and to the bare decoder unchanged, so both load
// the same model.
const std::string kModel =
    std::string(STILLROOM_CONTENT_DIR) + "/StreamingAssets/Vesperhall/acousticModels/en_US/";
const std::string kRecordings = SPEECH_RECORDINGS_DIR;
constexpr double kSampleRate = 16000.0;

// Reads the whole file in binary mode, so that no byte of a recording is translated. A file that
// cannot be opened gives an empty string.
std::string readText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Looks up the phones of a fixed word list. Each word is first entered with empty phones, which
// marks it as wanted and not yet found; a word missing from the dictionary keeps them empty.
std::map<std::string, std::string> pronunciations() {
    std::map<std::string, std::string> words;
    for (const char* w : {"go", "forward", "backward", "meter", "meters", "one", "two", "three", "four",
                          "five", "six", "seven", "eight", "nine", "ten"})
        words[w];
    std::ifstream in(SPEECH_DICTIONARY);
    for (std::string line; std::getline(in, line);) {
        // A line is the word, a space and the phones: "go G OW" gives the key "go" and the value
        // "G OW". A line without a space is skipped, and the first entry of a word wins, since
        // later ones find its phones already filled.
        auto space = line.find(' ');
        auto it = words.find(line.substr(0, space));
        if (space != std::string::npos && it != words.end() && it->second.empty())
            it->second = line.substr(space + 1);
    }
    return words;
}

// The recording followed by a second of silence, so that its utterance ends.
struct Audio {
    // The same sound in two forms: bytes for Library, which is fed like a microphone, and samples
    // for BareDecoder.
    std::vector<uint8_t> bytes;
    std::vector<int16_t> samples;
    double seconds;
};

const Audio& goForward() {
    // Loaded on the first call and shared afterwards. The benchmarks fetch it before they start
    // their clocks, so reading the file is not timed.
    static const Audio audio = [] {
        Audio a;
        std::string raw = readText(kRecordings + "/goforward.raw");
        a.bytes.assign(raw.begin(), raw.end());
        // 32000 zero bytes are 16000 samples of 16 bits, one second at 16 kHz.
        a.bytes.resize(a.bytes.size() + 32000, 0);
        a.samples.resize(a.bytes.size() / 2);
        // The low byte comes first: 0x34, 0x12 becomes 0x1234, and 0xFF, 0xFF becomes -1 through
        // the cast.
        for (std::size_t i = 0; i < a.samples.size(); ++i)
            a.samples[i] = static_cast<int16_t>(a.bytes[2 * i] | (a.bytes[2 * i + 1] << 8));
        // The added silence counts as audio too, since both paths have to decode it.
        a.seconds = static_cast<double>(a.samples.size()) / kSampleRate;
        return a;
    }();
    return audio;
}

// The values travel through the benchmark's integer arguments, so Grammar shows as keyphrase 0 and
// Keyphrase as keyphrase 1.
enum Search { Grammar, Keyphrase };

// The library, set up in the back end's order.
class Library {
public:
    // Thresholds and the base grammar's name are set before the set-up, and the words go in before
    // the grammar that uses them. After a failure ok_ stays false and the remaining checked calls
    // are skipped.
    explicit Library(Search search) : sr_(makeSR()) {
        setThreshold(sr_, 1e-10);
        setVadThreshold(sr_, 4.0);
        setBaseGrammar(sr_, "main");
        ok_ = runRecognizerSetup(sr_, kModel.c_str()) != 0;
        for (const auto& [word, phones] : pronunciations())
            ok_ = ok_ && addWordIntoDictionary(sr_, word.c_str(), phones.c_str());
        ok_ = ok_ && addGrammarString(sr_, "main", readText(kRecordings + "/goforward.gram").c_str());
        // The grammar is loaded in both modes, and the keyword comes on top of it, so the modes
        // share all other set-up.
        if (search == Keyphrase) setKeyword(sr_, "forward");
    }
    ~Library() { disposeSR(sr_); }
    bool ok() const { return ok_; }

    // Returns the number of non-empty results, or -1 when the library refuses a block, which the
    // callers treat like any wrong count.
    int decode(const Audio& audio, std::size_t blockBytes) {
        int phrases = 0;
        startListeningMic(sr_);
        for (std::size_t at = 0; at < audio.bytes.size(); at += blockBytes) {
            // The last block may be shorter: 12000 bytes in blocks of 5000 go over as 5000, 5000
            // and 2000.
            const auto length = static_cast<int32_t>(std::min(blockBytes, audio.bytes.size() - at));
            if (!readMicBuffer(sr_, audio.bytes.data() + at, length)) return -1;
            if (const char* text = getRecognitionResult(sr_); text && *text) ++phrases;
        }
        return phrases;
    }

private:
    void* sr_;
    bool ok_ = false;
};

// The bare decoder doing the same: same settings, words and search, the same segmentation by voice activity.
class BareDecoder {
public:
    // The configuration is kept even if the decoder fails to load, because the destructor frees it
    // in either case. decode() may be called only when ok() is true.
    explicit BareDecoder(Search search) : keyphrase_(search == Keyphrase) {
        config_ = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", kModel.c_str(), nullptr);
        cmd_ln_set_float_r(config_, "-vad_threshold", 2.0);  // what the library's 4.0 stands for
        cmd_ln_set_float_r(config_, "-kws_threshold", 1e-10);
        ps_ = ps_init(config_);
        if (!ps_) return;
        for (const auto& [word, phones] : pronunciations())
            ps_add_word(ps_, word.c_str(), phones.c_str(), TRUE);
        ps_set_jsgf_string(ps_, "main", readText(kRecordings + "/goforward.gram").c_str());
        // Both searches are registered under their names, and the next line makes one of them
        // active.
        ps_set_keyphrase(ps_, "keyphrase", "forward");
        ps_set_search(ps_, keyphrase_ ? "keyphrase" : "main");
    }
    ~BareDecoder() {
        // The decoder can be null after a failed load. The configuration is released separately,
        // since the decoder holds its own reference to it.
        if (ps_) ps_free(ps_);
        cmd_ln_free_r(config_);
    }
    bool ok() const { return ps_ != nullptr; }

    int decode(const Audio& audio, std::size_t blockBytes) {
        // Blocks are given in bytes but fed in 16-bit samples: 5000 bytes are 2500 samples, 640
        // bytes are 320.
        const std::size_t block = blockBytes / 2;
        int phrases = 0;
        // Set once speech was heard in the current utterance, so that silence before the first
        // word does not end it.
        bool heard = false;
        ps_start_utt(ps_);
        for (std::size_t at = 0; at < audio.samples.size(); at += block) {
            const std::size_t count = std::min(block, audio.samples.size() - at);
            // The two flags ask for the search to run at once and say that more audio of the
            // utterance will follow.
            ps_process_raw(ps_, audio.samples.data() + at, count, FALSE, FALSE);
            const bool inSpeech = ps_get_in_speech(ps_);
            if (keyphrase_) {
                // A keyphrase is looked for after every block, in the middle of the utterance.
                // Restarting the utterance clears the hit, which would otherwise be counted again
                // at the next block; continue then skips the silence check, as the utterance has
                // just been restarted.
                if (const char* hyp = ps_get_hyp(ps_, nullptr); hyp && *hyp) {
                    ++phrases;
                    ps_end_utt(ps_);
                    ps_start_utt(ps_);
                    heard = false;
                    continue;
                }
            }
            if (inSpeech) {
                heard = true;
            } else if (heard) {
                // Speech has turned into silence, so the utterance is over. The text is read after
                // the end, when it is final, and before the next start, which discards it.
                ps_end_utt(ps_);
                if (const char* hyp = ps_get_hyp(ps_, nullptr); hyp && *hyp) ++phrases;
                ps_start_utt(ps_);
                heard = false;
            }
        }
        // Closes the utterance still open so that the next call can start one. Its text is not
        // counted, so a phrase has to end within the audio, which the added silence allows for.
        ps_end_utt(ps_);
        return phrases;
    }

private:
    bool keyphrase_;
    cmd_ln_t* config_ = nullptr;
    ps_decoder_t* ps_ = nullptr;
};

using Clock = std::chrono::steady_clock;

// The audio decoded is the iteration count times the clip length: 2 s spent on 10 rounds of a 4 s
// clip give 0.05. Values below 1 are faster than real time.
double rtf(Clock::duration spent, const benchmark::State& state, const Audio& audio) {
    return std::chrono::duration<double>(spent).count() /
           (static_cast<double>(state.iterations()) * audio.seconds);
}

// Path can be any class that is built from a Search and offers ok() and decode(), so both paths
// are timed by the same loop.
template <class Path>
void BM_Decode(benchmark::State& state) {
    const auto search = static_cast<Search>(state.range(0));
    const auto block = static_cast<std::size_t>(state.range(1));
    // The library first: it takes over the decoder's process-wide log, which keeps both quiet.
    Library quiet(search);
    Path path(search);
    if (!path.ok()) return state.SkipWithError("set-up failed");
    const Audio& audio = goForward();
    const auto start = Clock::now();
    for (auto _ : state) {
        // Exactly one phrase is expected in each round. Any other count aborts the benchmark, so
        // that no speed is reported for a wrong result.
        if (path.decode(audio, block) != 1) return state.SkipWithError("expected one phrase");
    }
    state.counters["rtf"] = rtf(Clock::now() - start, state, audio);
}

void BM_LibraryOverDecoder(benchmark::State& state) {
    const auto search = static_cast<Search>(state.range(0));
    const auto block = static_cast<std::size_t>(state.range(1));
    Library library(search);
    BareDecoder decoder(search);
    if (!library.ok() || !decoder.ok()) return state.SkipWithError("set-up failed");
    const Audio& audio = goForward();
    Clock::duration inLibrary{}, inDecoder{};
    bool libraryFirst = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            // With libraryFirst true, turn 0 is the library and turn 1 the decoder; with false it
            // is the other way round. Swapping after each iteration spreads cache effects and
            // changes of processor speed over both.
            const bool useLibrary = (turn == 0) == libraryFirst;
            const auto start = Clock::now();
            const int phrases = useLibrary ? library.decode(audio, block) : decoder.decode(audio, block);
            (useLibrary ? inLibrary : inDecoder) += Clock::now() - start;
            if (phrases != 1) return state.SkipWithError("expected one phrase");
        }
        libraryFirst = !libraryFirst;
    }
    state.counters["rtf_library"] = rtf(inLibrary, state, audio);
    state.counters["rtf_decoder"] = rtf(inDecoder, state, audio);
    // Dividing two durations gives a plain number. Iterations and audio length are the same on
    // both sides and cancel out.
    state.counters["ratio"] =
        std::chrono::duration<double>(inLibrary) / std::chrono::duration<double>(inDecoder);
}

// Set-up of a recogniser on the model (the folder check, the trial load in a child process, the load
// itself) next to the bare decoder loading the same model: their difference is what the trial costs. A
// folder tried before is loaded without the trial; the first time is measured with the remembered trials
// forgotten before each set-up. Both use a cache folder of their own.
class CacheFolder {
public:
    CacheFolder()
        : root_(std::filesystem::temp_directory_path() /
                ("stillroom-bench-cache-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(root_);
        setenv("XDG_CACHE_HOME", root_.c_str(), 1);
    }
    ~CacheFolder() {
        unsetenv("XDG_CACHE_HOME");
        std::filesystem::remove_all(root_);
    }
    void forget() { std::filesystem::remove_all(root_ / "stillroom"); }

private:
    std::filesystem::path root_;
};

void BM_SetUpFirstTime(benchmark::State& state) {
    CacheFolder cache;
    void* sr = makeSR();
    for (auto _ : state) {
        state.PauseTiming();
        cache.forget();
        state.ResumeTiming();
        if (!runRecognizerSetup(sr, kModel.c_str())) return state.SkipWithError("set-up failed");
    }
    disposeSR(sr);
}

void BM_SetUpTriedBefore(benchmark::State& state) {
    CacheFolder cache;
    void* sr = makeSR();
    if (!runRecognizerSetup(sr, kModel.c_str())) return state.SkipWithError("set-up failed");
    for (auto _ : state)
        if (!runRecognizerSetup(sr, kModel.c_str())) return state.SkipWithError("set-up failed");
    disposeSR(sr);
}

void BM_DecoderLoad(benchmark::State& state) {
    for (auto _ : state) {
        // No library is created here to quiet the decoder, so its log is sent to /dev/null. The
        // list of settings must end with a null pointer.
        cmd_ln_t* config =
            cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", kModel.c_str(), "-logfn", "/dev/null", nullptr);
        ps_decoder_t* ps = ps_init(config);
        if (!ps) return state.SkipWithError("load failed");
        ps_free(ps);
        cmd_ln_free_r(config);
    }
}

// Blocks of 5000 bytes (the largest the back end hands over) and 640 bytes (one 20 ms frame).
void cases(benchmark::internal::Benchmark* b) {
    // The names follow the order in which the benchmarks read their arguments: range(0) is the
    // search, range(1) the block size.
    b->ArgNames({"keyphrase", "bytes"});
    for (int search : {Grammar, Keyphrase})
        for (int bytes : {5000, 640})
            b->Args({search, bytes});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_Decode<Library>)->Name("BM_Library")->Apply(cases);
BENCHMARK(BM_Decode<BareDecoder>)->Name("BM_Decoder")->Apply(cases);
BENCHMARK(BM_LibraryOverDecoder)->Apply(cases)->MinTime(2.0);
BENCHMARK(BM_SetUpFirstTime)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SetUpTriedBefore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecoderLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// Defines main(), so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
