#pragma once

#include <string>
#include <vector>

#include "voice/IVesperhall.h"

// An owner that keeps every report.
class RecordingParent : public IVesperhall {
public:
    void onError(const std::string& message) override { errors.push_back(message); }
    void onInitResult(const std::string& result) override { initResults.push_back(result); }
    void onRecieveLogMess(const std::string& message) override { logs.push_back(message); }
    void onRecognitionResult(const std::string& result) override { results.push_back(result); }
    std::string getObjectName() override { return "Voice"; }

    std::vector<std::string> errors, initResults, logs, results;
};
