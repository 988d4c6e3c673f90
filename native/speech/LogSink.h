#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "Notices.h"
#include "SpeechRecognizer.h"

namespace stillroom::speech {

// Where one recogniser's log goes: standard error (printLog), the log file in the state folder
// (saveLogIntoFile) and the caller's log receiver. Text arrives in pieces and leaves as whole lines.
class LogSink {
public:
    static constexpr const char* kFileName = "SpeechRecognizer.log";

    explicit LogSink(Notices& notices) : notices_(notices) {}
    ~LogSink();
    LogSink(const LogSink&) = delete;
    LogSink& operator=(const LogSink&) = delete;

    void setPrint(bool on) { print_ = on; }
    // Opens (appending) or closes the log file; false when it cannot be opened.
    bool setFile(bool on);
    void setReceiver(SpeechRecognizerReceiver receiver) { receiver_ = receiver; }

    // Takes any piece of text; each completed line is passed on.
    void write(std::string_view text);
    // One whole line of the library's own.
    void line(std::string_view text);

private:
    bool wanted() const { return print_ || file_ || receiver_; }
    void emit(std::string_view line);

    Notices& notices_;
    bool print_ = false;
    std::FILE* file_ = nullptr;
    SpeechRecognizerReceiver receiver_ = nullptr;
    std::string partial_;
};

}  // namespace stillroom::speech
