#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "Notices.h"
#include "SpeechRecognizer.h"

namespace stillroom::speech {

// Where one recogniser's log goes: standard error (printLog), the log file in the state folder
// (saveLogIntoFile) and the caller's log receiver. Text arrives in pieces and leaves as whole lines. The
// decoder's information lines (its configuration among them) reach standard error only when that is asked
// for too (printDecoderLog); the file and the receiver get every line.
class LogSink {
public:
    static constexpr const char* kFileName = "SpeechRecognizer.log";

    explicit LogSink(Notices& notices) : notices_(notices) {}
    ~LogSink();
    LogSink(const LogSink&) = delete;
    LogSink& operator=(const LogSink&) = delete;

    void setPrint(bool on) { print_ = on; }
    void setPrintDecoderInfo(bool on) { printInfo_ = on; }
    // Opens (appending) or closes the log file; false when it cannot be opened.
    bool setFile(bool on);
    void setReceiver(SpeechRecognizerReceiver receiver) { receiver_ = receiver; }

    // Takes any piece of text; each completed line is passed on. Information lines are the decoder's
    // chatter (printed only with setPrintDecoderInfo), the others its warnings and errors.
    void write(std::string_view text, bool information = false);
    // One whole line of the library's own.
    void line(std::string_view text);

private:
    bool wanted() const { return print_ || file_ || receiver_; }
    void emit(std::string_view line, bool information);

    Notices& notices_;
    bool print_ = false;
    bool printInfo_ = false;
    std::FILE* file_ = nullptr;
    SpeechRecognizerReceiver receiver_ = nullptr;
    std::string partial_;
    bool partialInformation_ = false;  // of the line being gathered
};

}  // namespace stillroom::speech
