#pragma once

#include <string>
#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "voice/BaseSpeechRecognizer.h"
#include "voice/IVesperhall.h"

// The owner of a back end under test: a component that keeps every report, receives the plugin's messages
// as the voice component does (its operations registered by the same names), and passes each set-up
// outcome on to the back end.
class VoiceStub : public Behaviour, public IVesperhall {
public:
    BaseSpeechRecognizer* recognizer = nullptr;
    std::vector<std::string> errors, initResults, logs, results;

    void onError(const std::string& message) override { errors.push_back(message); }
    void onInitResult(const std::string& result) override {
        initResults.push_back(result);
        if (recognizer) recognizer->onInitResult(result);
    }
    void onRecieveLogMess(const std::string& message) override { logs.push_back(message); }
    void onRecognitionResult(const std::string& result) override { results.push_back(result); }
    std::string getObjectName() override { return gameObject().name(); }

    void clear() { errors.clear(), initResults.clear(), logs.clear(), results.clear(); }

    static void describe(TypeBuilder<VoiceStub>& t) {
        t.method("onError", &VoiceStub::onError)
            .method("onInitResult", &VoiceStub::onInitResult)
            .method("onRecieveLogMess", &VoiceStub::onRecieveLogMess)
            .method("onRecognitionResult", &VoiceStub::onRecognitionResult);
    }
};
