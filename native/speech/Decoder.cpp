/*
 * Wraps one PocketSphinx decoder and keeps track of its named searches, the active one and whether
 * an utterance is running. Changes to words or searches go through changeSearches, which ends the
 * utterance, applies the change and starts again. A search must be defined, then activated, then
 * started before feed accepts samples; feed then cuts the stream into utterances and collects the
 * phrases.
 */
#include "Decoder.h"

#include <ckd_alloc.h>
#include <jsgf.h>
#include <pocketsphinx.h>

#include <sstream>

#include "DecoderLog.h"
#include "JsgfCheck.h"

namespace stillroom::speech {

// The configuration is released here if the decoder cannot be built; otherwise the new object owns
// both and frees them in its destructor.
std::unique_ptr<Decoder> Decoder::open(const std::string& modelFolder, double vadThreshold) {
    cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", modelFolder.c_str(), nullptr);
    if (!config) return nullptr;
    cmd_ln_set_float_r(config, "-vad_threshold", vadThreshold);
    ps_decoder_t* ps = ps_init(config);
    if (!ps) {
        cmd_ln_free_r(config);
        return nullptr;
    }
    return std::unique_ptr<Decoder>(new Decoder(ps, config, vadThreshold));
}

Decoder::Decoder(ps_decoder_s* ps, cmd_ln_s* config, double vadThreshold)
    : ps_(ps), config_(config), vadThreshold_(vadThreshold) {
}

Decoder::~Decoder() {
    stop();
    ps_free(ps_);
    cmd_ln_free_r(config_);
}

bool Decoder::has(const std::string& search) const {
    return searches_.contains(search);
}

// Runs the change between utterances and records the name only if it succeeded; addWord passes an
// empty name because it defines no search. The utterance is restarted even after a failed change,
// and the result tells only about the change.
template <class Change>
bool Decoder::changeSearches(const std::string& search, Change change) {
    const bool wasRunning = running_;
    stop();
    const bool ok = change();
    if (ok && !search.empty()) searches_.insert(search);
    // Defining a search under the active name frees the one the decoder still points at: select it anew.
    if (!active_.empty()) ps_set_search(ps_, active_.c_str());
    if (wasRunning) restartUtterance();
    return ok;
}

bool Decoder::addWord(const std::string& word, const std::string& phones) {
    return changeSearches({}, [&] { return ps_add_word(ps_, word.c_str(), phones.c_str(), TRUE) >= 0; });
}

bool Decoder::defineGrammar(const std::string& search, const std::string& jsgf) {
    if (!JsgfCheck::problem(jsgf).empty()) return false;
    jsgf_t* grammar = jsgf_parse_string(jsgf.c_str(), nullptr);
    if (!grammar) return false;
    jsgf_rule_t* rule = jsgf_get_public_rule(grammar);
    // Building the network from a rule that names an undefined rule only logs an error and yields a network
    // that matches nothing; it must not replace a working grammar.
    const unsigned long errorsBefore = DecoderLog::errors();
    fsg_model_t* network =
        rule ? jsgf_build_fsg(grammar, rule, ps_get_logmath(ps_), cmd_ln_float32_r(config_, "-lw")) : nullptr;
    const bool sound = network && DecoderLog::errors() == errorsBefore;
    // The search keeps its own reference to the network.
    const bool ok =
        sound && changeSearches(search, [&] { return ps_set_fsg(ps_, search.c_str(), network) >= 0; });
    if (network) fsg_model_free(network);
    jsgf_grammar_free(grammar);
    // A name redefined as a grammar must leave this set, or feed would report its partial results
    // as detections.
    if (ok) keyphrases_.erase(search);
    return ok;
}

bool Decoder::knows(const std::string& word) const {
    char* phones = ps_lookup_word(ps_, word.c_str());
    ckd_free(phones);
    return phones != nullptr;
}

bool Decoder::defineKeyphrase(const std::string& search, const std::string& phrase, double threshold) {
    // A phrase with a word missing from the dictionary is accepted but can never be spotted.
    std::istringstream words(phrase);
    for (std::string word; words >> word;)
        if (!knows(word)) return false;
    const bool ok = changeSearches(search, [&] {
        // The threshold is set first because the keyphrase search reads it from the configuration
        // when it is created.
        cmd_ln_set_float_r(config_, "-kws_threshold", threshold);
        return ps_set_keyphrase(ps_, search.c_str(), phrase.c_str()) >= 0;
    });
    if (ok) keyphrases_.insert(search);
    return ok;
}

bool Decoder::activate(const std::string& search) {
    if (!has(search)) return false;
    const bool wasRunning = running_;
    stop();
    // On failure active_ is unchanged, and a running utterance is started again.
    if (ps_set_search(ps_, search.c_str()) < 0) {
        if (wasRunning) restartUtterance();
        return false;
    }
    active_ = search;
    return wasRunning ? restartUtterance() : true;
}

bool Decoder::start() {
    if (active_.empty()) return false;
    stop();
    return restartUtterance();
}

// Whatever the utterance had recognised is dropped; only feed collects phrases.
void Decoder::stop() {
    if (running_) ps_end_utt(ps_);
    running_ = false;
    heardSpeech_ = false;
}

bool Decoder::restartUtterance() {
    if (running_) ps_end_utt(ps_);
    heardSpeech_ = false;
    running_ = ps_start_utt(ps_) >= 0;
    return running_;
}

void Decoder::takeHypothesis(std::vector<std::string>& phrases) {
    const char* hypothesis = ps_get_hyp(ps_, nullptr);
    if (hypothesis && *hypothesis) phrases.emplace_back(hypothesis);
}

// False when nothing is running, when decoding fails or when the next utterance cannot start; in
// that last case a phrase may already have been appended.
bool Decoder::feed(const int16_t* samples, std::size_t count, std::vector<std::string>& phrases) {
    if (!running_) return false;
    if (count == 0) return true;
    if (ps_process_raw(ps_, samples, count, FALSE, FALSE) < 0) return false;
    const bool inSpeech = ps_get_in_speech(ps_) != 0;

    // A keyphrase is read while the utterance still runs, so a detection need not wait for
    // silence. The restart clears it, or the next call would report it again.
    if (keyphrases_.contains(active_)) {
        const char* detected = ps_get_hyp(ps_, nullptr);
        if (detected && *detected) {
            phrases.emplace_back(detected);
            return restartUtterance();
        }
    }
    // Silence ends an utterance only once speech was heard. With speech flags 0, 1, 1, 0 over four
    // calls, the first leaves it open and the fourth closes it.
    if (inSpeech) {
        heardSpeech_ = true;
    } else if (heardSpeech_) {
        // Ended before the hypothesis is read, so the phrase is the final result. Clearing
        // running_ keeps restartUtterance from ending it twice.
        ps_end_utt(ps_);
        running_ = false;
        takeHypothesis(phrases);
        return restartUtterance();
    }
    return true;
}

}  // namespace stillroom::speech
