#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct ps_decoder_s;
struct cmd_ln_s;

namespace stillroom::speech {

// One PocketSphinx decoder with named searches, decoding a stream of PCM in utterances cut by its
// voice-activity detection. Searches may be replaced while one of them is active or an utterance runs.
class Decoder {
public:
    // Loads the acoustic model; null when the decoder refuses it. `vadThreshold` is the decoder's own
    // energy log-ratio threshold.
    static std::unique_ptr<Decoder> open(const std::string& modelFolder, double vadThreshold);
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    double vadThreshold() const { return vadThreshold_; }

    bool addWord(const std::string& word, const std::string& phones);
    bool defineGrammar(const std::string& search, const std::string& jsgf);
    bool defineKeyphrase(const std::string& search, const std::string& phrase, double threshold);
    bool has(const std::string& search) const;
    bool knows(const std::string& word) const;

    // Makes the search active; a running utterance is ended (its partial phrase dropped) and restarted on it.
    bool activate(const std::string& search);
    const std::string& active() const { return active_; }
    // Starts an utterance on the active search, ending one already running.
    bool start();
    void stop();
    bool running() const { return running_; }

    // Decodes the samples; each phrase completed on the way is appended to `phrases`. A keyphrase search
    // reports a detection at once and starts a new utterance.
    bool feed(const int16_t* samples, std::size_t count, std::vector<std::string>& phrases);

private:
    Decoder(ps_decoder_s* ps, cmd_ln_s* config, double vadThreshold);
    template <class Change>
    bool changeSearches(const std::string& search, Change change);
    bool restartUtterance();
    void takeHypothesis(std::vector<std::string>& phrases);

    ps_decoder_s* ps_;
    cmd_ln_s* config_;
    double vadThreshold_;
    std::set<std::string> searches_;
    std::set<std::string> keyphrases_;
    std::string active_;
    bool running_ = false;
    bool heardSpeech_ = false;
};

}  // namespace stillroom::speech
