#include "Recognizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "AcousticModelFolder.h"
#include "JsgfCheck.h"
#include "ModelTrial.h"
#include "TrialCache.h"

namespace stillroom::speech {

namespace {

// Cannot clash with a caller's grammar, even one named "keyphrase", because grammarSearch() puts
// "grammar:" before those names.
constexpr const char* kKeywordSearch = "keyphrase";
constexpr std::size_t kMaxWordLength = 255;
constexpr std::size_t kMaxPhrase = 1024;
constexpr std::size_t kMaxGrammar = 1 << 20;

// Our voice-activity scale is twice the decoder's energy log-ratio: the standard 4.0 is the decoder's own
// default of 2.0. (Taken literally, 4.0 makes the decoder deaf to ordinary speech levels.)
double decoderVad(double threshold) {
    return threshold / 2.0;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Words separated by single spaces, without leading or trailing space.
std::string normalised(const char* text) {
    std::string out;
    bool gap = false;
    for (const char* p = text; *p; ++p) {
        if (isSpace(*p)) {
            // A gap is noted only once a word has been written, and is written only before the
            // next one, so " a \t b " becomes "a b".
            gap = !out.empty();
            continue;
        }
        if (gap) out.push_back(' ');
        gap = false;
        out.push_back(*p);
    }
    return out;
}

}  // namespace

// log_ keeps a reference to notices_, which must therefore stay declared before it in the class.
Recognizer::Recognizer() : log_(notices_) {
}

// The log gets the message with a prefix, the crash receiver gets it bare. Neither receiver is
// called here: the texts wait until takeNotices() hands them out.
bool Recognizer::fail(const std::string& message) {
    log_.line("SpeechRecognizer error: " + message);
    notices_.post(crashReceiver_, message);
    return false;
}

void Recognizer::saveLogIntoFile(bool on) {
    if (!log_.setFile(on)) fail("cannot open the log file in the user's state folder");
}

void Recognizer::setVadThreshold(double value) {
    if (!std::isfinite(value) || value < 0) {
        fail("voice-activity threshold ignored (it must be a finite value of 0 or more)");
        return;
    }
    vadThreshold_ = value;
    // The decoder holds the halved value, so the comparison uses that too: 4.0 against a decoder
    // opened with 2.0 needs no rebuild.
    if (decoder_ && decoder_->vadThreshold() != decoderVad(value)) rebuild();
}

void Recognizer::setBaseGrammar(const char* name) {
    if (!name || !*name) {
        fail("the base grammar needs a name");
        return;
    }
    baseGrammar_ = name;
}

bool Recognizer::runSetup(const char* modelPath) {
    if (!modelPath || !*modelPath) return fail("no acoustic model folder given");
    const std::string folder(modelPath);
    if (auto problem = AcousticModelFolder::problem(folder); !problem.empty()) return fail(problem);
    // A folder unchanged since its trial passed is loaded without trying it again.
    if (TrialCache::passed(folder)) {
        log_.line("SpeechRecognizer: the acoustic model in " + folder + " passed its trial before");
    } else {
        if (auto problem = ModelTrial::problem(folder, decoderVad(vadThreshold_)); !problem.empty())
            return fail(problem);
        TrialCache::remember(folder);
    }
    auto decoder = Decoder::open(folder, decoderVad(vadThreshold_));
    if (!decoder) return fail("the decoder could not load the acoustic model in '" + folder + "'");

    decoder_ = std::move(decoder);
    modelFolder_ = folder;
    additions_.clear();
    pronunciations_.clear();
    grammars_.clear();
    keywordReady_ = false;
    listening_ = false;
    results_.clear();
    log_.line("SpeechRecognizer: acoustic model loaded from " + folder);
    return true;
}

// Works on the decoder it is given rather than on decoder_, so that rebuild() can fill a new one
// before the swap.
bool Recognizer::applyAddition(Decoder& decoder, const Addition& addition) const {
    return addition.isWord ? decoder.addWord(addition.name, addition.text)
                           : decoder.defineGrammar(grammarSearch(addition.name), addition.text);
}

bool Recognizer::addWord(const char* word, const char* phones) {
    if (!decoder_) return fail("words can only be added after set-up");
    if (!word || !phones) return fail("a word needs its text and its phones");
    const std::string text(word);
    if (text.empty() || text.size() > kMaxWordLength || std::any_of(text.begin(), text.end(), isSpace))
        return fail("not a dictionary word: '" + text + "'");
    const std::string pronunciation = normalised(phones);
    if (pronunciation.empty() || pronunciation.size() > kMaxPhrase)
        return fail("the word '" + text + "' needs phones");

    // The same word again: nothing to do with the same phones, an alternative pronunciation otherwise.
    auto known = pronunciations_.find(text);
    std::string entry = text;
    if (known != pronunciations_.end()) {
        const auto& variants = known->second;
        if (std::find(variants.begin(), variants.end(), pronunciation) != variants.end()) return true;
        // The first pronunciation goes in under the plain word, so the second becomes "word(2)"
        // and the third "word(3)".
        entry += "(" + std::to_string(variants.size() + 1) + ")";
    }
    Addition addition{true, entry, pronunciation};
    if (!applyAddition(*decoder_, addition))
        return fail("the decoder refused the word '" + text + "' with phones '" + pronunciation + "'");
    // Recorded only after the decoder has accepted the word, so that a replay holds nothing it
    // refused.
    pronunciations_[text].push_back(pronunciation);
    additions_.push_back(std::move(addition));
    return true;
}

bool Recognizer::addGrammarString(const char* name, const char* jsgf) {
    if (!decoder_) return fail("grammars can only be added after set-up");
    if (!name || !*name) return fail("a grammar needs a name");
    if (!jsgf) return fail("the grammar '" + std::string(name) + "' has no text");
    if (std::strlen(jsgf) > kMaxGrammar) return fail("the grammar '" + std::string(name) + "' is too long");
    if (auto problem = JsgfCheck::problem(jsgf); !problem.empty())
        return fail("the grammar '" + std::string(name) + "' is refused: " + problem);
    Addition addition{false, name, jsgf};
    if (!applyAddition(*decoder_, addition))
        return fail("the decoder refused the grammar '" + addition.name +
                    "' (not valid JSGF, or a word not in the dictionary)");
    // A name defined again keeps its one place in grammars_, but each definition stays in
    // additions_. Replayed in order, the latest comes last, as it did here.
    if (std::find(grammars_.begin(), grammars_.end(), addition.name) == grammars_.end())
        grammars_.push_back(addition.name);
    additions_.push_back(std::move(addition));
    return true;
}

bool Recognizer::addGrammarFile(const char* name, const char* path) {
    if (!path || !*path) return fail("no grammar file given");
    std::error_code error;
    const std::filesystem::path file(path);
    // The error_code overload reports trouble through its result instead of throwing. Folders and
    // pipes are refused here as well.
    if (!std::filesystem::is_regular_file(file, error))
        return fail("no grammar file at '" + file.string() + "'");
    if (std::filesystem::file_size(file, error) > kMaxGrammar || error)
        return fail("the grammar file '" + file.string() + "' is too large");
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) return fail("cannot read the grammar file '" + file.string() + "'");
    // Set-up, the name and the grammar text are checked there, as for a grammar given directly.
    return addGrammarString(name, text.c_str());
}

bool Recognizer::ensureKeywordSearch() {
    // Returns without a message in this case; callers that need one test for it first.
    if (keyword_.empty() || !decoder_) return false;
    if (keywordReady_) return true;
    keywordReady_ = decoder_->defineKeyphrase(kKeywordSearch, keyword_, keywordThreshold_);
    if (!keywordReady_)
        fail("the wake phrase '" + keyword_ +
             "' cannot be spotted (is each of its words in the dictionary?)");
    return keywordReady_;
}

void Recognizer::setKeyword(const char* phrase) {
    keyword_ = phrase ? normalised(phrase) : std::string();
    keywordReady_ = false;
    if (!decoder_) return;
    if (keyword_.empty()) {
        // Spotting a phrase that is no longer set makes no sense: fall back to the grammar.
        const std::string search = startSearch();
        // Switches only if the decoder was spotting the phrase, so a grammar already in use stays
        // active. With no grammar to fall back to, the active search is left alone.
        if (decoder_->active() == kKeywordSearch && !search.empty()) decoder_->activate(search);
        return;
    }
    // Before its words are added this fails; it is tried again when listening starts.
    if (!additions_.empty()) ensureKeywordSearch();
}

void Recognizer::setKeywordThreshold(double value) {
    if (!std::isfinite(value) || value <= 0) {
        fail("wake-phrase threshold ignored (it must be a finite value above 0)");
        return;
    }
    keywordThreshold_ = value;
    // The threshold is handed over when the phrase is defined, so a phrase already defined must be
    // defined again. One not yet defined picks up the new value later.
    if (decoder_ && keywordReady_) {
        keywordReady_ = false;
        ensureKeywordSearch();
    }
}

// The wake phrase wins, then the base grammar if it was added, then the first grammar added. With
// no phrase, base "main" and only "menu" and "lights" added in that order, the result is
// "grammar:menu".
std::string Recognizer::startSearch() const {
    if (!keyword_.empty()) return kKeywordSearch;
    if (std::find(grammars_.begin(), grammars_.end(), baseGrammar_) != grammars_.end())
        return grammarSearch(baseGrammar_);
    if (!grammars_.empty()) return grammarSearch(grammars_.front());
    return {};
}

bool Recognizer::startListening() {
    if (!decoder_) return fail("listening can only start after set-up");
    // A wake phrase that cannot be defined stops the start rather than falling back to a grammar;
    // ensureKeywordSearch() has already reported why.
    if (!keyword_.empty() && !ensureKeywordSearch()) return false;
    const std::string search = startSearch();
    if (search.empty()) return fail("nothing to listen for: no wake phrase and no grammar");
    if (!decoder_->activate(search) || !decoder_->start())
        return fail("the decoder could not start listening");
    listening_ = true;
    return true;
}

bool Recognizer::readBuffer(const uint8_t* data, int32_t length) {
    if (!listening_) return fail("audio arrived before listening started");
    if (!data) return fail("no audio buffer");
    // samples_ has room for kMaxBufferBytes / 2 samples of two bytes each, so the loop below
    // relies on these limits.
    if (length < 0 || length % 2 != 0 || static_cast<std::size_t>(length) > kMaxBufferBytes)
        return fail("bad audio length " + std::to_string(length) + " (an even byte count up to " +
                    std::to_string(kMaxBufferBytes) + ")");
    const std::size_t count = static_cast<std::size_t>(length) / 2;
    // The low byte comes first: 0x34 0x12 gives 0x1234, and 0xFF 0xFF gives -1. Joining single
    // bytes makes the result independent of the host's byte order and the buffer's alignment.
    for (std::size_t i = 0; i < count; ++i)
        samples_[i] = static_cast<int16_t>(static_cast<uint16_t>(data[2 * i] | (data[2 * i + 1] << 8)));

    fresh_.clear();
    if (!decoder_->feed(samples_.data(), count, fresh_)) {
        // The decoder may or may not have stopped after the failure, so the flag follows what it
        // reports.
        listening_ = decoder_->running();
        return fail("the decoder failed on the audio");
    }
    for (auto& phrase : fresh_) {
        log_.line("SpeechRecognizer: recognised '" + phrase + "'");
        notices_.post(resultReceiver_, phrase);
        // The phrase is moved only here, after the log and the receiver have had their copies.
        // When a 65th phrase is queued, the oldest is dropped.
        results_.push_back(std::move(phrase));
        if (results_.size() > kMaxQueuedPhrases) results_.pop_front();
    }
    return true;
}

const char* Recognizer::takeResult() {
    if (results_.empty()) return nullptr;
    // returned_ owns the text behind the returned pointer, which holds until a later call takes
    // another phrase. A call on an empty queue leaves it untouched.
    returned_ = std::move(results_.front());
    results_.pop_front();
    return returned_.c_str();
}

bool Recognizer::changeGrammar(const char* name) {
    if (!decoder_) return fail("grammars can only be chosen after set-up");
    if (!name || std::find(grammars_.begin(), grammars_.end(), name) == grammars_.end())
        return fail("no grammar named '" + std::string(name ? name : "") + "'");
    // The choice is not stored in baseGrammar_, so the next startListening() goes by startSearch()
    // again.
    if (!decoder_->activate(grammarSearch(name)))
        return fail("the decoder could not switch to '" + std::string(name) + "'");
    return true;
}

bool Recognizer::searchKeyword() {
    if (!decoder_) return fail("wake-phrase spotting can only be chosen after set-up");
    if (keyword_.empty()) return fail("no wake phrase is set");
    if (!ensureKeywordSearch()) return false;
    if (!decoder_->activate(kKeywordSearch)) return fail("the decoder could not switch to the wake phrase");
    return true;
}

void Recognizer::rebuild() {
    auto fresh = Decoder::open(modelFolder_, decoderVad(vadThreshold_));
    bool ok = fresh != nullptr;
    // The order matters: a grammar can need words that were added before it. decoder_ is not
    // touched yet, so a failure here leaves it in use.
    for (std::size_t i = 0; ok && i < additions_.size(); ++i)
        ok = applyAddition(*fresh, additions_[i]);
    // The wake phrase is not among the additions, so it is defined separately, and only if the old
    // decoder had it.
    if (ok && keywordReady_) ok = fresh->defineKeyphrase(kKeywordSearch, keyword_, keywordThreshold_);
    if (!ok) {
        fail("could not rebuild the decoder; the previous voice-activity threshold stays in force");
        return;
    }
    // Reads the active search and the running state from the old decoder, so both lines must come
    // before the move that destroys it.
    if (!decoder_->active().empty()) fresh->activate(decoder_->active());
    if (decoder_->running()) fresh->start();
    decoder_ = std::move(fresh);
    log_.line("SpeechRecognizer: voice-activity threshold now " + std::to_string(vadThreshold_));
}

}  // namespace stillroom::speech
