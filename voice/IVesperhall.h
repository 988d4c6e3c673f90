#pragma once

#include <string>

// What a recogniser reports to the component that owns it. All reports are plain strings; the outcome of
// initialisation is "true" or "false".
class IVesperhall {
public:
    virtual void onError(const std::string& message) = 0;
    virtual void onInitResult(const std::string& result) = 0;
    virtual void onRecieveLogMess(const std::string& message) = 0;
    virtual void onRecognitionResult(const std::string& result) = 0;
    virtual std::string getObjectName() = 0;

protected:
    // Never owned through this interface.
    ~IVesperhall() = default;
};
