// JSGF text handed to libSpeechRecognizer as a grammar, on a recogniser set up once on the en-US model with
// a few words; a grammar it accepts is then listened for over a block of silence.
#include <cstdio>
#include <string>

#include "FuzzTargets.h"
#include "SpeechRecognizer.h"

namespace {

struct Recognizer {
    void* sr = makeSR();
    bool ready = false;
    Recognizer() {
        const std::string model = STILLROOM_CONTENT_DIR "/StreamingAssets/Vesperhall/acousticModels/en_US/";
        ready = sr && runRecognizerSetup(sr, model.c_str());
        if (!ready)
            std::fprintf(stderr, "fuzz jsgf: no acoustic model at %s; nothing is tried\n", model.c_str());
        const char* words[][2] = {{"go", "G OW"},          {"forward", "F AO R W ER D"},
                                  {"ten", "T EH N"},       {"meters", "M IY T ER Z"},
                                  {"one", "W AH N"},       {"two", "T UW"},
                                  {"lam", "L AE M"},       {"om", "OW M"},
                                  {"hello", "HH AH L OW"}, {"world", "W ER L D"}};
        for (const auto& [word, phones] : words)
            if (ready) addWordIntoDictionary(sr, word, phones);
    }
    ~Recognizer() { disposeSR(sr); }
};

}  // namespace

int fuzzJsgfText(const std::uint8_t* data, std::size_t size) {
    static Recognizer recognizer;
    static const std::uint8_t silence[640] = {};
    if (!recognizer.ready) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (addGrammarString(recognizer.sr, "main", text.c_str()) && startListeningMic(recognizer.sr))
        readMicBuffer(recognizer.sr, silence, sizeof silence);
    return 0;
}
