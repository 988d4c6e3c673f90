// libSpeechRecognizer through its C entry points, called as the desktop back end calls them, on Debian's
// en-US acoustic model and the PocketSphinx test recordings.
#include "SpeechRecognizer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The closing slash is needed, because file names such as mdef are appended to this string
// directly.
const std::string kModel =
    std::string(STILLROOM_CONTENT_DIR) + "/StreamingAssets/Vesperhall/acousticModels/en_US/";
const std::string kRecordings = SPEECH_RECORDINGS_DIR;
const char* const kPhrase = "go forward ten meters";

// A file that cannot be opened gives an empty string, not an error, so a missing recording shows
// up only in the expectations of the test that uses it.
std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> readBytes(const fs::path& file) {
    std::string text = readText(file);
    return {text.begin(), text.end()};
}

// The samples of a WAV file of 16 kHz mono 16-bit PCM (the synthesised words): the bytes of its data chunk.
std::vector<uint8_t> wavData(const fs::path& file) {
    const std::vector<uint8_t> bytes = readBytes(file);
    // Reads four bytes, lowest first, as WAV stores its sizes: 00 7D 00 00 gives 0x7D00, which is
    // 32000.
    auto le32 = [&](std::size_t at) {
        return static_cast<std::size_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                        bytes[at + 3] << 24);
    };
    // The first 12 bytes are the RIFF header. After it each chunk has a 4-byte name, a 4-byte size
    // and its content, so the next one starts 8 + size further on. The condition keeps the 8
    // header bytes inside the file before they are read.
    for (std::size_t at = 12; at + 8 <= bytes.size(); at += 8 + le32(at + 4)) {
        // The end is capped at the file's length, so a data chunk that claims more bytes than the
        // file holds gives just those present.
        if (std::equal(bytes.begin() + at, bytes.begin() + at + 4, "data"))
            return {bytes.begin() + at + 8, bytes.begin() + std::min(bytes.size(), at + 8 + le32(at + 4))};
    }
    ADD_FAILURE() << "no data chunk in " << file;
    return {};
}

// Phones of the words the goforward grammar uses, from the dictionary Debian ships with the model.
const std::map<std::string, std::string>& goForwardWords() {
    // The lambda runs on the first call only; later calls return the same map without reading the
    // dictionary again.
    static const std::map<std::string, std::string> words = [] {
        std::map<std::string, std::string> wanted;
        // Indexing creates each key with empty phones. The loop below fills existing keys only, so
        // the rest of the dictionary is passed over.
        for (const char* w : {"go", "forward", "backward", "meter", "meters", "one", "two", "three", "four",
                              "five", "six", "seven", "eight", "nine", "ten"})
            wanted[w];
        std::ifstream in(SPEECH_DICTIONARY);
        std::string line;
        while (std::getline(in, line)) {
            // For the line "go G OW" the space is at 2, the key is "go" and the phones are "G OW".
            // A line without a space is looked up whole but then rejected by the npos check.
            // Phones are stored only while the entry is empty, so the first pronunciation of a
            // word wins.
            auto space = line.find(' ');
            auto it = wanted.find(line.substr(0, space));
            if (space != std::string::npos && it != wanted.end() && it->second.empty())
                it->second = line.substr(space + 1);
        }
        return wanted;
    }();
    return words;
}

const std::vector<uint8_t>& goForward() {
    static const std::vector<uint8_t> pcm = readBytes(kRecordings + "/goforward.raw");
    return pcm;
}

const std::string& goForwardGrammar() {
    static const std::string text = readText(kRecordings + "/goforward.gram");
    return text;
}

// One reported phrase together with how much audio had been fed by then, which lets a test check
// when it was reported and not just what it was.
struct Heard {
    std::string phrase;
    std::size_t atByte;  // end of the block after which it was returned
};

// Feeds PCM as the back end does, in blocks of at most 2500 samples, polling after each successful block,
// then a second of silence so that the last utterance ends. Returns the phrases in the order reported.
std::vector<Heard> listenAt(void* sr, const std::vector<uint8_t>& pcm, std::size_t block = 5000) {
    std::vector<uint8_t> audio = pcm;
    // At 16000 samples a second and two bytes a sample, 32000 zero bytes make the second of
    // silence.
    audio.resize(audio.size() + 32000, 0);
    std::vector<Heard> heard;
    // The default block of 5000 bytes is the largest that readMicBuffer accepts. The last block
    // may be shorter: 12000 bytes go in as 5000, 5000 and 2000. A block size given here must be
    // even, since odd byte counts are refused.
    for (std::size_t at = 0; at < audio.size(); at += block) {
        const auto length = static_cast<int32_t>(std::min(block, audio.size() - at));
        EXPECT_NE(readMicBuffer(sr, audio.data() + at, length), 0) << "block at byte " << at;
        // The text is copied into a std::string at once, so nothing here depends on how long the
        // returned pointer stays valid. Null and empty text both count as no phrase.
        if (const char* text = getRecognitionResult(sr); text && *text) heard.push_back({text, at + length});
    }
    // There is one poll per block, so a phrase still queued after the last block would show up
    // here.
    EXPECT_EQ(getRecognitionResult(sr), nullptr) << "every phrase is returned once";
    return heard;
}

std::vector<std::string> listen(void* sr, const std::vector<uint8_t>& pcm, std::size_t block = 5000) {
    std::vector<std::string> phrases;
    for (auto& h : listenAt(sr, pcm, block))
        phrases.push_back(h.phrase);
    return phrases;
}

using Phrases = std::vector<std::string>;

// Gives each test a fresh recogniser with its terminal log off but without a model. A test then
// calls initialize, startListeningMic and listen in that order; the steps before set-up are
// refused, as the bad-input test shows. Tests that need several recognisers replace sr_, and
// TearDown disposes of whichever is there last.
class SpeechRecognizerTest : public testing::Test {
protected:
    void SetUp() override {
        // If this fails, the test body is skipped but TearDown still runs with sr_ null, which
        // disposeSR has to accept.
        ASSERT_TRUE(fs::exists(kModel + "mdef"))
            << "acoustic model missing at " << kModel << ": run ./dev setup";
        sr_ = makeSR();
        ASSERT_NE(sr_, nullptr);
        printLog(sr_, 0);
    }
    void TearDown() override { disposeSR(sr_); }

    // The back end's initialization: thresholds, set-up, words, grammars, wake phrase.
    void initialize(const std::vector<std::pair<std::string, std::string>>& grammars,
                    const char* keyword = "") {
        setThreshold(sr_, 1e-10);
        setVadThreshold(sr_, 1.0);
        saveLogIntoFile(sr_, 0);
        setVadThreshold(sr_, 4.0);
        setBaseGrammar(sr_, "main");
        // Set-up must come before words and grammars, which are refused without a model. Words
        // must come before grammars, because a grammar that uses a word outside the dictionary is
        // refused too. A failed ASSERT leaves only this helper, so the calling tests check
        // startListeningMic themselves.
        ASSERT_NE(runRecognizerSetup(sr_, kModel.c_str()), 0);
        for (const auto& [word, phones] : goForwardWords())
            ASSERT_NE(addWordIntoDictionary(sr_, word.c_str(), phones.c_str()), 0) << word;
        for (const auto& [name, text] : grammars)
            ASSERT_NE(addGrammarString(sr_, name.c_str(), text.c_str()), 0);
        // With the default empty keyword the call is left out, so the recogniser has no wake
        // phrase and listens for a grammar.
        if (*keyword) setKeyword(sr_, keyword);
    }

    void* sr_ = nullptr;
};

TEST_F(SpeechRecognizerTest, RecognisesTheGrammarPhraseOnce) {
    initialize({{"main", goForwardGrammar()}});
    ASSERT_NE(startListeningMic(sr_), 0);
    EXPECT_EQ(listen(sr_, goForward()), Phrases{kPhrase});
    // Smaller blocks, as a frame of 20 ms gives, and the same recogniser carrying on.
    EXPECT_EQ(listen(sr_, goForward(), 640), Phrases{kPhrase});
}

TEST_F(SpeechRecognizerTest, SpotsTheWakePhraseAsSoonAsItIsSaid) {
    initialize({{"main", goForwardGrammar()}}, "forward");
    ASSERT_NE(startListeningMic(sr_), 0);
    // Blocks of 640 bytes are 20 ms long, which makes atByte fine enough to judge the moment of
    // the report. The bound of 64000 bytes is 2.0 s, between the end of the word and the end of
    // the speech.
    const auto heard = listenAt(sr_, goForward(), 640);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].phrase, "forward");
    // "forward" ends about 1.3 s in, the speech at 2.4 s (76800 bytes): reported before the speech ends.
    EXPECT_LT(heard[0].atByte, 64000u);
}

TEST_F(SpeechRecognizerTest, SwitchesBetweenWakePhraseAndGrammar) {
    initialize({{"commands", goForwardGrammar()}}, "forward");
    ASSERT_NE(startListeningMic(sr_), 0);
    // No search has been chosen yet: with a wake phrase set, listening starts on it and not on the
    // grammar.
    EXPECT_EQ(listen(sr_, goForward()), Phrases{"forward"});
    ASSERT_NE(changeGrammar(sr_, "commands"), 0);
    EXPECT_EQ(listen(sr_, goForward()), Phrases{kPhrase});
    ASSERT_NE(setSearchKeyword(sr_), 0);
    EXPECT_EQ(listen(sr_, goForward()), Phrases{"forward"});
    // A switch in the middle of an utterance drops its partial phrase.
    const std::vector<uint8_t> half(goForward().begin(), goForward().begin() + 30000);
    // The half recording is 30000 bytes, about 0.94 s, and no silence follows it, so the utterance
    // is still open when the search changes. Switching away and back must discard it, or its words
    // could turn up in the result of the full recording.
    ASSERT_NE(changeGrammar(sr_, "commands"), 0);
    for (std::size_t at = 0; at < half.size(); at += 5000)
        ASSERT_NE(readMicBuffer(sr_, half.data() + at,
                                static_cast<int32_t>(std::min<std::size_t>(5000, half.size() - at))),
                  0);
    ASSERT_NE(setSearchKeyword(sr_), 0);
    ASSERT_NE(changeGrammar(sr_, "commands"), 0);
    EXPECT_EQ(listen(sr_, goForward()), Phrases{kPhrase});
}

TEST_F(SpeechRecognizerTest, StartsOnTheBaseGrammarOrElseTheFirst) {
    const std::string digits = "#JSGF V1.0; grammar digits; public <d> = one | two | three;";
    struct Case {
        const char* base;
        std::vector<std::pair<std::string, std::string>> grammars;
        Phrases expected;
    };
    // In the first case "main" is added second and must still be chosen, as it is the base grammar
    // that initialize sets. In the second no grammar has that name, so the first one added,
    // "turtle", is used. The digits grammar could not produce the expected phrase in either case.
    const Case cases[] = {
        {"main", {{"digits", digits}, {"main", goForwardGrammar()}}, {kPhrase}},
        {"main", {{"turtle", goForwardGrammar()}, {"digits", digits}}, {kPhrase}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grammars.front().first);
        // The base grammar and the order of adding belong to one recogniser, so each case starts
        // with a new one.
        disposeSR(sr_);
        sr_ = makeSR();
        initialize(c.grammars);
        ASSERT_NE(startListeningMic(sr_), 0);
        EXPECT_EQ(listen(sr_, goForward()), c.expected);
    }
}

TEST_F(SpeechRecognizerTest, VoiceActivityThresholdSetAfterSetUpIsInForce) {
    initialize({{"main", goForwardGrammar()}});
    ASSERT_NE(startListeningMic(sr_), 0);
    setVadThreshold(sr_, 1000.0);  // nothing is loud enough
    // The empty list covers the trailing silence as well, so no phrase is held back and reported
    // late.
    EXPECT_EQ(listen(sr_, goForward()), Phrases{});
    setVadThreshold(sr_, 4.0);  // words, grammar and listening survive the change
    EXPECT_EQ(listen(sr_, goForward()), Phrases{kPhrase});
}

TEST_F(SpeechRecognizerTest, SameWordAgainIsAcceptedAndOtherPhonesBecomeAnAlternative) {
    initialize({});
    EXPECT_NE(addWordIntoDictionary(sr_, "go", "G OW"), 0);
    // Differs from the entry only in its spacing, so it must count as the same pronunciation. "T
    // IH N" below has other phones and is kept beside the first entry for "ten".
    EXPECT_NE(addWordIntoDictionary(sr_, "go", "  G   OW "), 0);
    EXPECT_NE(addWordIntoDictionary(sr_, "ten", "T IH N"), 0);
    ASSERT_NE(addGrammarString(sr_, "main", goForwardGrammar().c_str()), 0);
    ASSERT_NE(startListeningMic(sr_), 0);
    EXPECT_EQ(listen(sr_, goForward()), Phrases{kPhrase});
}

// Each bad call fails (or does nothing) and the recogniser then works as before.
TEST_F(SpeechRecognizerTest, BadInputFailsAndTheNextValidCallWorks) {
    const fs::path noMdef = fs::path(testing::TempDir()) / "model-without-mdef";
    fs::create_directories(noMdef);
    for (const char* f : {"means", "variances", "transition_matrices", "sendump"})
        fs::copy_file(kModel + f, noMdef / f, fs::copy_options::overwrite_existing);
    const fs::path fakeMdef = fs::path(testing::TempDir()) / "model-with-bad-mdef";
    fs::create_directories(fakeMdef);
    fs::copy(noMdef, fakeMdef, fs::copy_options::overwrite_existing);
    std::ofstream(fakeMdef / "mdef") << "not a model definition\n";
    const std::string noMdefPath = noMdef.string(), fakeMdefPath = fakeMdef.string();
    static const uint8_t pcm[5002] = {};

    enum Stage { BeforeSetUp, Listening };
    struct Case {
        const char* what;
        Stage stage;
        std::function<int32_t(void*)> call;
    };
    const Case cases[] = {
        {"word before set-up", BeforeSetUp, [](void* sr) { return addWordIntoDictionary(sr, "go", "G OW"); }},
        {"grammar before set-up", BeforeSetUp,
         [](void* sr) { return addGrammarString(sr, "main", goForwardGrammar().c_str()); }},
        {"start before set-up", BeforeSetUp, [](void* sr) { return startListeningMic(sr); }},
        {"audio before listening", BeforeSetUp, [](void* sr) { return readMicBuffer(sr, pcm, 320); }},
        {"switch before set-up", BeforeSetUp, [](void* sr) { return changeGrammar(sr, "main"); }},
        {"missing model folder", BeforeSetUp,
         [](void* sr) { return runRecognizerSetup(sr, "/nonexistent/en_US/"); }},
        {"model folder without mdef", BeforeSetUp,
         [&](void* sr) { return runRecognizerSetup(sr, noMdefPath.c_str()); }},
        {"model folder with a bad mdef", BeforeSetUp,
         [&](void* sr) { return runRecognizerSetup(sr, fakeMdefPath.c_str()); }},
        {"null model path", BeforeSetUp, [](void* sr) { return runRecognizerSetup(sr, nullptr); }},
        {"missing model after a good set-up", Listening,
         [](void* sr) { return runRecognizerSetup(sr, "/nonexistent/en_US/"); }},
        {"unknown grammar name", Listening, [](void* sr) { return changeGrammar(sr, "nowhere"); }},
        {"null grammar name", Listening, [](void* sr) { return changeGrammar(sr, nullptr); }},
        {"wake-phrase search without a wake phrase", Listening,
         [](void* sr) { return setSearchKeyword(sr); }},
        {"invalid JSGF under the active name", Listening,
         [](void* sr) {
             return addGrammarString(sr, "main", "#JSGF V1.0; grammar g; public <a> = (go | ;");
         }},
        {"JSGF with a stray statement", Listening,
         [](void* sr) {
             return addGrammarString(sr, "main", "#JSGF V1.0; grammar g; stray words; public <a> = go;");
         }},
        {"JSGF with trailing text", Listening,
         [](void* sr) { return addGrammarString(sr, "main", "#JSGF V1.0; grammar g; public <a> = go; go"); }},
        {"text that is not JSGF", Listening,
         [](void* sr) { return addGrammarString(sr, "main", "go forward"); }},
        {"JSGF without a public rule", Listening,
         [](void* sr) { return addGrammarString(sr, "main", "#JSGF V1.0; grammar g; <a> = go;"); }},
        {"JSGF with an undefined rule", Listening,
         [](void* sr) {
             return addGrammarString(sr, "main", "#JSGF V1.0; grammar g; public <a> = go <b>;");
         }},
        {"JSGF whose nested repeats expand exponentially", Listening,
         [](void* sr) {
             return addGrammarString(sr, "main",
                                     "#JSGF V1.0; grammar g; public <a> = go++++++++++++++++++++;");
         }},
        {"JSGF whose rules each reference the last twice", Listening,
         [](void* sr) {
             std::string text = "#JSGF V1.0; grammar g; public <r30> = <r29>; <r0> = go;";
             for (int i = 1; i < 30; ++i)
                 text += "<r" + std::to_string(i) + "> = <r" + std::to_string(i - 1) + "> <r" +
                         std::to_string(i - 1) + ">;";
             return addGrammarString(sr, "main", text.c_str());
         }},
        {"JSGF with a thousand optional words", Listening,
         [](void* sr) {
             std::string text = "#JSGF V1.0; grammar g; public <a> = go";
             for (int i = 0; i < 1000; ++i)
                 text += " [ten]";
             return addGrammarString(sr, "main", (text + ";").c_str());
         }},
        {"JSGF with groups nested a thousand deep", Listening,
         [](void* sr) {
             const std::string text = "#JSGF V1.0; grammar g; public <a> = " + std::string(1000, '(') + "go" +
                                      std::string(1000, ')') + ";";
             return addGrammarString(sr, "main", text.c_str());
         }},
        {"JSGF with a word not in the dictionary", Listening,
         [](void* sr) {
             return addGrammarString(sr, "main", "#JSGF V1.0; grammar g; public <a> = go home;");
         }},
        {"null JSGF", Listening, [](void* sr) { return addGrammarString(sr, "main", nullptr); }},
        {"missing grammar file", Listening,
         [](void* sr) { return addGrammarFile(sr, "main", "/nonexistent.gram"); }},
        {"grammar file that is a folder", Listening,
         [](void* sr) { return addGrammarFile(sr, "main", "/"); }},
        {"word with phones the model does not know", Listening,
         [](void* sr) { return addWordIntoDictionary(sr, "home", "HH QQ M"); }},
        {"word without phones", Listening, [](void* sr) { return addWordIntoDictionary(sr, "home", " "); }},
        {"word with a space", Listening,
         [](void* sr) { return addWordIntoDictionary(sr, "go home", "G OW"); }},
        {"null word", Listening, [](void* sr) { return addWordIntoDictionary(sr, nullptr, "G OW"); }},
        {"null buffer", Listening, [](void* sr) { return readMicBuffer(sr, nullptr, 320); }},
        {"negative byte count", Listening, [](void* sr) { return readMicBuffer(sr, pcm, -2); }},
        {"odd byte count", Listening, [](void* sr) { return readMicBuffer(sr, pcm, 321); }},
        {"byte count above 5000", Listening, [](void* sr) { return readMicBuffer(sr, pcm, 5002); }},
        {"wake phrase with an unknown word", Listening,
         [](void* sr) {
             setKeyword(sr, "abracadabra");
             int32_t started = startListeningMic(sr);
             setKeyword(sr, nullptr);
             return started;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        disposeSR(sr_);
        sr_ = makeSR();
        if (c.stage == Listening) {
            initialize({{"main", goForwardGrammar()}});
            ASSERT_NE(startListeningMic(sr_), 0);
        }
        EXPECT_EQ(c.call(sr_), 0);
        if (c.stage == BeforeSetUp) {
            initialize({{"main", goForwardGrammar()}});
            ASSERT_NE(startListeningMic(sr_), 0);
        }
        EXPECT_EQ(listen(sr_, goForward()), Phrases{kPhrase});
    }
}

// A voice-activity threshold that is negative or not a number is ignored: the one set before stays in force.
TEST_F(SpeechRecognizerTest, VoiceActivityThresholdsOutOfRangeAreIgnored) {
    initialize({{"main", goForwardGrammar()}});
    ASSERT_NE(startListeningMic(sr_), 0);
    setVadThreshold(sr_, 1000.0);  // nothing is loud enough
    setVadThreshold(sr_, -1.0);
    setVadThreshold(sr_, std::nan(""));
    setVadThreshold(sr_, -std::numeric_limits<double>::infinity());
    // The recording is heard at 4.0, so an empty result shows that 1000 still holds after the
    // three refused values.
    EXPECT_EQ(listen(sr_, goForward()), Phrases{});
    setVadThreshold(sr_, 4.0);
    EXPECT_EQ(listen(sr_, goForward()), Phrases{kPhrase});
}

// A handle is never given out again, so a disposed one stays refused while new recognisers come and go.
TEST_F(SpeechRecognizerTest, HandlesAreNeverGivenOutTwice) {
    // Starts with the live handle of the fixture, so the new ones are compared with it as well as
    // with the disposed ones.
    std::vector<void*> seen = {sr_};
    for (int i = 0; i < 50; ++i) {
        void* sr = makeSR();
        ASSERT_NE(sr, nullptr);
        EXPECT_EQ(std::find(seen.begin(), seen.end(), sr), seen.end()) << "handle " << sr << " again";
        seen.push_back(sr);
        disposeSR(sr);
    }
    // Starts at 1 because the handle at 0 is still live; TearDown disposes of it.
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_EQ(runRecognizerSetup(seen[i], kModel.c_str()), 0);
}

// Phrases wait to be polled, at most 64: beyond that the oldest goes.
TEST_F(SpeechRecognizerTest, AtMost64PhrasesWaitAndTheOldestGoes) {
    initialize({});
    ASSERT_NE(addWordIntoDictionary(sr_, "lamb", "L AE M"), 0);
    ASSERT_NE(addWordIntoDictionary(sr_, "home", "HH OW M"), 0);
    ASSERT_NE(addGrammarString(sr_, "main", "#JSGF V1.0; grammar g; public <a> = lamb | home;"), 0);
    ASSERT_NE(startListeningMic(sr_), 0);
    // Feeds one word without polling, so that finished phrases pile up inside the recogniser.
    auto spoken = [&](const char* name) {
        std::vector<uint8_t> pcm = wavData(std::string(SPEECH_FIXTURES_DIR) + "/" + name + ".wav");
        pcm.resize(pcm.size() + 16000, 0);  // half a second of silence ends the phrase
        for (std::size_t at = 0; at < pcm.size(); at += 5000)
            EXPECT_NE(readMicBuffer(sr_, pcm.data() + at,
                                    static_cast<int32_t>(std::min<std::size_t>(5000, pcm.size() - at))),
                      0);
    };
    // One "home" and 65 times "lamb" make 66 phrases. With room for 64 the two oldest go, "home"
    // and the first "lamb", which leaves 64 times "lamb". Any "home" in the result would mean that
    // the newest had been dropped instead.
    spoken("home");
    for (int i = 0; i < 65; ++i)
        spoken("lamb");
    Phrases waiting;
    // A null result marks the empty queue and ends the loop.
    while (const char* text = getRecognitionResult(sr_))
        waiting.push_back(text);
    EXPECT_EQ(waiting, Phrases(64, "lamb"));
}

// Every entry point refuses a null or disposed handle, and a live recogniser is not disturbed by that.
TEST_F(SpeechRecognizerTest, NullAndDisposedHandlesAreRefused) {
    initialize({{"main", goForwardGrammar()}});
    ASSERT_NE(startListeningMic(sr_), 0);
    // Created and disposed of while sr_ is listening, so a live recogniser exists that a stale
    // handle could wrongly reach.
    void* disposed = makeSR();
    disposeSR(disposed);
    const uint8_t pcm[320] = {};
    for (void* bad : {static_cast<void*>(nullptr), disposed}) {
        printLog(bad, 1);
        saveLogIntoFile(bad, 1);
        // A threshold of 1000 would silence the live recogniser and the wake phrase below could
        // change its search. If a refused call reached it, the last listen would no longer return
        // the grammar phrase.
        setVadThreshold(bad, 1000.0);
        setBaseGrammar(bad, "x");
        setKeyword(bad, "forward");
        setThreshold(bad, 1.0);
        setResultReciever(bad, nullptr);
        setLogMessReciever(bad, nullptr);
        setCrashReciever(bad, nullptr);
        EXPECT_EQ(runRecognizerSetup(bad, kModel.c_str()), 0);
        EXPECT_EQ(addWordIntoDictionary(bad, "go", "G OW"), 0);
        EXPECT_EQ(addGrammarString(bad, "main", goForwardGrammar().c_str()), 0);
        EXPECT_EQ(addGrammarFile(bad, "main", (kRecordings + "/goforward.gram").c_str()), 0);
        EXPECT_EQ(startListeningMic(bad), 0);
        EXPECT_EQ(readMicBuffer(bad, pcm, sizeof pcm), 0);
        EXPECT_EQ(getRecognitionResult(bad), nullptr);
        EXPECT_EQ(changeGrammar(bad, "main"), 0);
        EXPECT_EQ(setSearchKeyword(bad), 0);
        // For the second handle this is a repeated disposal, which must do nothing.
        disposeSR(bad);
    }
    EXPECT_EQ(listen(sr_, goForward()), Phrases{kPhrase});
}

TEST_F(SpeechRecognizerTest, GrammarFromAFileWorksLikeItsText) {
    // An empty list adds no grammar but still fills the dictionary, which the words in the file
    // need. The name "main" below matches the base grammar.
    initialize({});
    ASSERT_NE(addGrammarFile(sr_, "main", (kRecordings + "/goforward.gram").c_str()), 0);
    ASSERT_NE(startListeningMic(sr_), 0);
    EXPECT_EQ(listen(sr_, goForward()), Phrases{kPhrase});
}

// The decoder's complaints reach the terminal only after printLog(1), its configuration and other
// information lines only after printDecoderLog(1) as well.
TEST_F(SpeechRecognizerTest, DecoderLogIsSilentUnlessSwitchedOn) {
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    initialize({{"main", goForwardGrammar()}});
    addGrammarString(sr_, "junk", "junk that is no grammar");
    addGrammarString(sr_, "junk", "#JSGF V1.0; grammar g; junk between statements; public <a> = go;");
    addGrammarString(sr_, "junk",
                     "#JSGF V1.0; grammar g; public <a> = go; // a comment without its line end");
    addWordIntoDictionary(sr_, "home", "HH QQ M");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    printLog(sr_, 1);
    testing::internal::CaptureStderr();
    ASSERT_NE(runRecognizerSetup(sr_, kModel.c_str()), 0);
    addWordIntoDictionary(sr_, "home", "HH QQ M");
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.find("-hmm"), std::string::npos) << "the decoder's configuration: " << printed;
    EXPECT_EQ(printed.find("INFO:"), std::string::npos) << "the decoder's information lines: " << printed;
    EXPECT_NE(printed.find("QQ"), std::string::npos) << "the decoder's complaint";

    printDecoderLog(sr_, 1);
    testing::internal::CaptureStderr();
    ASSERT_NE(runRecognizerSetup(sr_, kModel.c_str()), 0);
    printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("-hmm"), std::string::npos) << "the decoder's configuration";
    EXPECT_NE(printed.find("INFO:"), std::string::npos) << "the decoder's information lines";
}

// saveLogIntoFile writes only into the user's state folder, whatever paths the calls carry.
TEST_F(SpeechRecognizerTest, LogFileGoesToTheStateFolder) {
    const fs::path root = fs::path(testing::TempDir()) / "speech-state";
    fs::remove_all(root);
    const std::string home = (root / "home").string(), state = (root / "state").string();
    struct Case {
        const char* xdgStateHome;
        fs::path expected;
    };
    // An absolute XDG_STATE_HOME is used as it is. A relative one is ignored, and like an unset
    // one it leads to .local/state under HOME.
    const Case cases[] = {
        {state.c_str(), root / "state" / "stillroom" / "SpeechRecognizer.log"},
        {"relative/state", root / "home" / ".local" / "state" / "stillroom" / "SpeechRecognizer.log"},
        {nullptr, root / "home" / ".local" / "state" / "stillroom" / "SpeechRecognizer.log"},
    };
    // Puts an environment variable back as it was when the test ends.
    struct Restore {
        // The value is copied because a later setenv may invalidate the pointer from getenv. It
        // reads had, so had must stay declared before value.
        explicit Restore(const char* name)
            : name(name), had(getenv(name) != nullptr), value(had ? getenv(name) : "") {}
        // A variable that was unset is removed again, not left behind as an empty string.
        ~Restore() { had ? setenv(name, value.c_str(), 1) : unsetenv(name); }
        const char* name;
        bool had;
        std::string value;
    };
    const Restore restoreHome("HOME"), restoreState("XDG_STATE_HOME");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdgStateHome ? c.xdgStateHome : "(unset)");
        setenv("HOME", home.c_str(), 1);
        if (c.xdgStateHome)
            setenv("XDG_STATE_HOME", c.xdgStateHome, 1);
        else
            unsetenv("XDG_STATE_HOME");
        void* sr = makeSR();
        saveLogIntoFile(sr, 1);
        // The path serves as a marker: set-up fails because no model is there, but the attempt
        // must be logged, and no file may appear at that path.
        EXPECT_EQ(runRecognizerSetup(sr, (root / "evil.log").c_str()), 0);
        saveLogIntoFile(sr, 0);
        // Logging is off by now, so this second marker must be absent from the file.
        EXPECT_EQ(runRecognizerSetup(sr, "/after/the/file/was/closed"), 0);
        disposeSR(sr);
        // A missing log reads as an empty string, so the search for the first marker fails in that
        // case too.
        const std::string logged = readText(c.expected);
        EXPECT_NE(logged.find("evil.log"), std::string::npos);
        EXPECT_EQ(logged.find("/after/the/file/was/closed"), std::string::npos);
        EXPECT_FALSE(fs::exists(root / "evil.log"));
        EXPECT_FALSE(fs::exists("relative"));
        // The last two cases expect the same log path, so without this the third could pass on the
        // file left by the second.
        fs::remove_all(root);
    }
}

// Receivers hear results, log lines and errors, and may call the library from inside.
std::vector<std::string> receivedResults, receivedErrors;
// The receivers are lambdas without captures, so what they record has to live outside the test.
int receivedLogLines = 0;
void* receiverHandle = nullptr;

TEST_F(SpeechRecognizerTest, ReceiversAreCalledAndMayCallBack) {
    // Set before the receivers are installed, because the crash receiver passes it back to the
    // library.
    receiverHandle = sr_;
    setResultReciever(sr_, [](const char* text) { receivedResults.emplace_back(text); });
    setLogMessReciever(sr_, [](const char*) { ++receivedLogLines; });
    setCrashReciever(sr_, [](const char* text) {
        receivedErrors.emplace_back(text);
        printLog(receiverHandle, 0);  // back into the library
    });
    // Starting without a model fails and must reach the crash receiver exactly once.
    EXPECT_EQ(startListeningMic(sr_), 0);
    EXPECT_EQ(receivedErrors.size(), 1u);
    initialize({{"main", goForwardGrammar()}});
    ASSERT_NE(startListeningMic(sr_), 0);
    EXPECT_EQ(listen(sr_, goForward()), Phrases{kPhrase});
    // The same phrase arrives both ways: polling returned it above, and the receiver got it once.
    EXPECT_EQ(receivedResults, Phrases{kPhrase});
    // The terminal log has been off since SetUp, so the log receiver works independently of
    // printLog.
    EXPECT_GT(receivedLogLines, 0);
}

std::vector<std::string> corruptModelErrors;

// Model files that pass the folder check but on which the decoder ends its process (a crash, or its own
// exit) are refused, and the host goes on: a good model set up afterwards recognises as before.
TEST_F(SpeechRecognizerTest, CorruptModelIsRefusedAndTheHostGoesOn) {
    const struct {
        const char* what;
        const char* file;
        std::function<std::string(const std::string&)> corrupt;
        const char* error;
    } cases[] = {
        {"model definition cut in half (the decoder crashes)", "mdef",
         [](const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); }, "the decoder crashed"},
        {"transition matrices cut in half (the decoder exits)", "transition_matrices",
         [](const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); }, "the decoder gave up"},
        {"feature parameters that name no feature (the decoder exits)", "feat.params",
         [](const std::string&) { return std::string("-feat nonsense\n"); }, "the decoder gave up"},
    };
    setCrashReciever(sr_, [](const char* text) { corruptModelErrors.emplace_back(text); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = fs::path(testing::TempDir()) / "corrupt-model";
        fs::remove_all(folder);
        fs::copy(kModel, folder);
        std::ofstream(folder / c.file, std::ios::binary | std::ios::trunc)
            << c.corrupt(readText(fs::path(kModel) / c.file));
        corruptModelErrors.clear();
        EXPECT_EQ(runRecognizerSetup(sr_, folder.c_str()), 0);
        ASSERT_EQ(corruptModelErrors.size(), 1u);
        EXPECT_NE(corruptModelErrors[0].find("the acoustic model in '" + folder.string() +
                                             "' is corrupt: " + c.error),
                  std::string::npos)
            << corruptModelErrors[0];
        fs::remove_all(folder);
    }
    initialize({{"main", goForwardGrammar()}});
    ASSERT_NE(startListeningMic(sr_), 0);
    EXPECT_EQ(listen(sr_, goForward()), Phrases{kPhrase});
}

}  // namespace

namespace {

std::vector<std::string> cacheLog, cacheErrors;

// A model folder that passed its trial is remembered in the user's cache folder and loaded without a trial
// while its files stay as they were; a changed file (here a corrupt one) is tried again and refused, and
// the folder put back passes its trial once more.
TEST(SpeechRecognizerCache, AFolderThatPassedIsLoadedWithoutATrialUntilItChanges) {
    const fs::path root = fs::path(testing::TempDir()) / "stillroom-trial-cache";
    fs::remove_all(root);
    const fs::path folder = root / "model";
    fs::create_directories(root / "cache");
    fs::copy(kModel, folder);
    const char* had = getenv("XDG_CACHE_HOME");
    const std::string before = had ? had : "";
    setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);

    void* sr = makeSR();
    setLogMessReciever(sr, [](const char* text) { cacheLog.emplace_back(text); });
    setCrashReciever(sr, [](const char* text) { cacheErrors.emplace_back(text); });
    auto setUpLogs = [&](const char* what) {
        cacheLog.clear();
        cacheErrors.clear();
        const bool ok = runRecognizerSetup(sr, folder.c_str()) != 0;
        bool skipped = false;
        for (const std::string& line : cacheLog)
            skipped = skipped || line.find("passed its trial before") != std::string::npos;
        return std::string(what) + (ok ? " loaded" : " refused") + (skipped ? " untried" : " tried");
    };
    EXPECT_EQ(setUpLogs("first"), "first loaded tried");
    EXPECT_NE(readText(root / "cache/stillroom/tried-acoustic-models").find(fs::canonical(folder).string()),
              std::string::npos);
    EXPECT_EQ(setUpLogs("again"), "again loaded untried");

    const std::string matrices = readText(folder / "transition_matrices");
    std::ofstream(folder / "transition_matrices", std::ios::binary | std::ios::trunc)
        << matrices.substr(0, matrices.size() / 2);
    EXPECT_EQ(setUpLogs("corrupt"), "corrupt refused tried");
    ASSERT_EQ(cacheErrors.size(), 1u);
    EXPECT_NE(cacheErrors[0].find("is corrupt: the decoder gave up"), std::string::npos) << cacheErrors[0];

    std::ofstream(folder / "transition_matrices", std::ios::binary | std::ios::trunc) << matrices;
    EXPECT_EQ(setUpLogs("mended"), "mended loaded tried");
    EXPECT_EQ(setUpLogs("mended again"), "mended again loaded untried");
    disposeSR(sr);
    had ? setenv("XDG_CACHE_HOME", before.c_str(), 1) : unsetenv("XDG_CACHE_HOME");
    fs::remove_all(root);
}

}  // namespace
