#pragma once

#include <string>
#include <vector>

#include "voice/IVesperhall.h"

// An owner that keeps every report, by kind and all together in order ("error:", "init:", "log:",
// "result:" before the text).
class RecordingParent : public IVesperhall {
public:
    void onError(const std::string& message) override {
        errors.push_back(message);
        events.push_back("error:" + message);
    }
    void onInitResult(const std::string& result) override {
        initResults.push_back(result);
        events.push_back("init:" + result);
    }
    void onRecieveLogMess(const std::string& message) override {
        logs.push_back(message);
        events.push_back("log:" + message);
    }
    void onRecognitionResult(const std::string& result) override {
        results.push_back(result);
        events.push_back("result:" + result);
    }
    std::string getObjectName() override { return "Voice"; }

    std::vector<std::string> errors, initResults, logs, results, events;
};
