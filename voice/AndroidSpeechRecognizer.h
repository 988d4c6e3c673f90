#pragma once

#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/JavaBridge.h"
#include "voice/BaseSpeechRecognizer.h"

// The recogniser back end on Android. Capture and decoding are the Java recogniser plugin's, reached through
// the engine's Java bridge: at initialization the back end makes one plugin object with the current
// activity, tells the plugin which scene object and which operations receive its messages, and starts the
// plugin's set-up for the language. When the plugin answers (its "onInitResult" message, passed on by the
// owner), the back end hands over the words with their phones, the grammars and the wake phrase; after a
// successful answer the requests to start and stop listening reach the plugin. Switching grammar and
// returning to the wake phrase reach it at any time. Recognised phrases, log lines and errors go from the
// plugin to the owner as messages, not through here. Nothing to do per frame.
//
// A start requested before the plugin has answered "true" is held and carried out when that answer comes;
// a stop request cancels it.
class AndroidSpeechRecognizer : public BaseSpeechRecognizer {
public:
    static constexpr std::string_view PLUGIN_CLASS = "com.vqx.Quenby.voicerecognizer.MainActivity";

    // bridge: how the plugin is reached; null where there is no Java, so no plugin object can be made.
    // log, resources and bridge must outlive the recogniser.
    AndroidSpeechRecognizer(Logger& log, const ResourceBundles& resources, JavaBridge* bridge);

    void startListening() override;
    void stopListening() override;
    void switchGrammar(const std::string& grammarName) override;
    void searchKeyword() override;
    // Without a grammar, or when the plugin object cannot be made, an error and the outcome "false" go to
    // the parent at once and the plugin is not called. microphoneName is not used: the plugin records on
    // its own.
    void initialization(IVesperhall* parent, const std::string& language,
                        std::span<GrammarFileStruct> grammars, std::string keyword,
                        const std::string& microphoneName) override;
    void setVadThreshold(double value) override;
    // The plugin's set-up outcome: hands over words, grammars and wake phrase (whatever the outcome), then
    // takes "true" (exactly) as success.
    void onInitResult(const std::string& value) override;

protected:
    void setKeywordThreshold(double pValue) override;
    void freeResource() override;

private:
    // The operations of the owner that receive the plugin's messages.
    static constexpr std::string_view LOG_RECEIVER = "onRecieveLogMess";
    static constexpr std::string_view RESULT_RECEIVER = "onRecognitionResult";
    static constexpr std::string_view CRASH_RECEIVER = "onError";
    static constexpr std::string_view INIT_RECEIVER = "onInitResult";

    void failInitialization(const std::string& error);
    void callStatic(std::string_view method, std::string_view argument);
    void call(std::string_view method, JavaType result, std::vector<JavaArg> args = {});

    float _threshold = std::numeric_limits<float>::denorm_min();  // 2^-149
    JavaObject _recognizerActivity;
    OrderedStringMap _phonesDict;
    // The grammars as initialization left them (the dictionary's letter case). A copy: the owner's records
    // are not kept by reference past the call.
    std::vector<GrammarFileStruct> _grammars;
    std::string _keyword;

    bool startHeld_ = false;  // a start was requested before the answer "true"
    Logger& engineLog_;
    JavaBridge* bridge_;  // not owned; may be null
};
