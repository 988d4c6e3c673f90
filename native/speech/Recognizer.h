#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Decoder.h"
#include "LogSink.h"
#include "Notices.h"
#include "SpeechRecognizer.h"

namespace stillroom::speech {

// One recogniser behind a handle: its settings, the decoder with the words and grammars it was given, the
// listening state and the queue of recognised phrases. Every operation refuses bad input or a wrong order
// with false (and a log line and error notice) and leaves the decoder as it was.
class Recognizer {
public:
    static constexpr double kDefaultVadThreshold = 4.0;
    static constexpr double kDefaultKeywordThreshold = 1e-10;
    static constexpr std::size_t kMaxBufferBytes = SPEECH_RECOGNIZER_MAX_BUFFER_BYTES;
    static constexpr std::size_t kMaxQueuedPhrases = 64;

    Recognizer();

    LogSink& log() { return log_; }
    Notices takeNotices() { return notices_.take(); }

    void printLog(bool on) { log_.setPrint(on); }
    void printDecoderLog(bool on) { log_.setPrintDecoderInfo(on); }
    void saveLogIntoFile(bool on);
    void setVadThreshold(double value);
    void setBaseGrammar(const char* name);
    bool runSetup(const char* modelPath);
    bool addWord(const char* word, const char* phones);
    bool addGrammarString(const char* name, const char* jsgf);
    bool addGrammarFile(const char* name, const char* path);
    void setKeyword(const char* phrase);
    void setKeywordThreshold(double value);
    bool startListening();
    bool readBuffer(const uint8_t* data, int32_t length);
    const char* takeResult();
    bool changeGrammar(const char* name);
    bool searchKeyword();

    void setResultReceiver(SpeechRecognizerReceiver receiver) { resultReceiver_ = receiver; }
    void setLogReceiver(SpeechRecognizerReceiver receiver) { log_.setReceiver(receiver); }
    void setCrashReceiver(SpeechRecognizerReceiver receiver) { crashReceiver_ = receiver; }

private:
    // What the decoder was given, in order, so that it can be rebuilt with other settings.
    struct Addition {
        bool isWord;
        std::string name;  // word or grammar name
        std::string text;  // phones or JSGF
    };

    bool fail(const std::string& message);
    bool ensureKeywordSearch();
    bool applyAddition(Decoder& decoder, const Addition& addition) const;
    void rebuild();
    std::string startSearch() const;
    static std::string grammarSearch(const std::string& name) { return "grammar:" + name; }

    Notices notices_;
    LogSink log_;
    SpeechRecognizerReceiver resultReceiver_ = nullptr;
    SpeechRecognizerReceiver crashReceiver_ = nullptr;

    double vadThreshold_ = kDefaultVadThreshold;
    double keywordThreshold_ = kDefaultKeywordThreshold;
    std::string baseGrammar_ = "main";
    std::string keyword_;
    bool keywordReady_ = false;

    std::string modelFolder_;
    std::unique_ptr<Decoder> decoder_;
    std::vector<Addition> additions_;
    std::map<std::string, std::vector<std::string>> pronunciations_;
    std::vector<std::string> grammars_;  // names, in the order first added
    bool listening_ = false;

    std::array<int16_t, kMaxBufferBytes / 2> samples_{};
    std::vector<std::string> fresh_;
    std::deque<std::string> results_;
    std::string returned_;
};

}  // namespace stillroom::speech
