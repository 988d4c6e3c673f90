#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/platform/ResourceBundles.h"
#include "voice/BaseSpeechRecognizer.h"
#include "voice/GrammarFileStruct.h"
#include "voice/IVesperhall.h"
#include "voice/Log.h"
#include "voice/PairG2P.h"

// The voice control component of a scene. It owns one recogniser, made at creation: the Android plugin back
// end on an Android player, the native-library back end everywhere else. On an Android player it asks for
// the microphone and storage permissions before its first frame and waits, frame after frame, until both
// are granted; then it sets the recogniser up once with the scene's made-up words, grammars (their commands
// lower-cased in place), thresholds, wake phrase, language and microphone index, and drives it every frame.
//
// The recogniser's reports come back through IVesperhall (on Android as the plugin's messages, addressed to
// this object by name): errors, log lines, the set-up outcome and the recognised phrases become coloured
// lines of the on-screen log, the outcome is raised as InitResult and the phrases as RecognitionResult.
// With a wake phrase (`keyword`) only the phrase heard after it is passed on, and the recogniser goes back
// to listening for the wake phrase.
//
// A start asked for before the recogniser is set up is held by the recogniser and carried out once its
// set-up has reported (on Android: reported success).
class Vesperhall : public Behaviour, public IVesperhall {
public:
    enum class language { en_US, ru_RU, fr_FR, de_DE, es_ES, it_IT, nl_NL, hi_IN, pt_PT };
    using ResultEvent = Event<std::string>;  // the recognised phrase
    using InitEvent = Event<bool>;           // the set-up succeeded

    static constexpr std::string_view RECORD_AUDIO = "android.permission.RECORD_AUDIO";
    static constexpr std::string_view WRITE_EXTERNAL_STORAGE = "android.permission.WRITE_EXTERNAL_STORAGE";

    bool Enable = true;  // show the recogniser's own log lines; also its library's log switch on the desktop
    language lang = language::en_US;
    std::string keyword;  // the wake phrase; empty: every phrase is passed on
    double keywordThreshold = static_cast<double>(1e-10f);
    double vadThreshold = 4.0;
    std::uint8_t microphoneIndex = 0;
    std::vector<GrammarFileStruct> grammarStructs;  // the first is the base grammar and the wake phrase's
    std::vector<PairG2P> pairsOfGraphemePhonemes;
    ResultEvent RecognitionResult;
    InitEvent InitResult;
    Ref<Log> log;  // none: no log lines

    // Starts listening, once: later calls do nothing until onStopListening.
    void onStartListening();
    void onStopListening();

    void onError(const std::string& message) override;
    void onInitResult(const std::string& result) override;
    void onRecieveLogMess(const std::string& message) override;
    void onRecognitionResult(const std::string& result) override;
    std::string getObjectName() override;

    // The language code a recogniser is given: the member's name ("en_US", "hi_IN").
    static std::string_view languageName(language lang);

    static void describe(TypeBuilder<Vesperhall>& t) {
        t.field("Enable", &Vesperhall::Enable)
            .field("lang", &Vesperhall::lang)
            .field("keyword", &Vesperhall::keyword)
            .field("keywordThreshold", &Vesperhall::keywordThreshold)
            .field("vadThreshold", &Vesperhall::vadThreshold)
            .field("microphoneIndex", &Vesperhall::microphoneIndex)
            .field("grammarStructs", &Vesperhall::grammarStructs)
            .field("pairsOfGraphemePhonemes", &Vesperhall::pairsOfGraphemePhonemes)
            .field("RecognitionResult", &Vesperhall::RecognitionResult)
            .field("InitResult", &Vesperhall::InitResult)
            .field("log", &Vesperhall::log)
            .method("onStartListening", &Vesperhall::onStartListening)
            .method("onStopListening", &Vesperhall::onStopListening)
            .method("onError", &Vesperhall::onError)
            .method("onInitResult", &Vesperhall::onInitResult)
            .method("onRecieveLogMess", &Vesperhall::onRecieveLogMess)
            .method("onRecognitionResult", &Vesperhall::onRecognitionResult);
    }

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    bool isAndroidPlayer() const;
    bool permissionsGranted() const;
    void initSpeechRecognizer();
    void addLine(const std::string& line);
    void clearLog();

    // The dictionaries when the program has no bundles of its own (no entries: no words are found).
    ResourceBundles noBundles_{{}};
    bool _start = false;
    std::unique_ptr<BaseSpeechRecognizer> _speechRecognizer;
    bool _initRequested = false;
};
