#pragma once

#include <string>
#include <utility>
#include <vector>

#include "SpeechRecognizer.h"

namespace stillroom::speech {

// Texts waiting for a caller's receiver. They are delivered after the entry point has released the
// recogniser, so a receiver may call back into the library.
class Notices {
public:
    void post(SpeechRecognizerReceiver receiver, std::string text);
    // Moves the waiting texts out, leaving this empty.
    Notices take();
    void deliver() const;

private:
    std::vector<std::pair<SpeechRecognizerReceiver, std::string>> waiting_;
};

}  // namespace stillroom::speech
