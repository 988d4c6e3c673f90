/*
 * Queues texts in posting order; take() swaps them into a separate object, so a receiver may cause
 * new posts while deliver() loops.
 */
#include "Notices.h"

namespace stillroom::speech {

void Notices::post(SpeechRecognizerReceiver receiver, std::string text) {
    if (receiver) waiting_.emplace_back(receiver, std::move(text));
}

Notices Notices::take() {
    Notices taken;
    taken.waiting_.swap(waiting_);
    return taken;
}

void Notices::deliver() const {
    for (const auto& [receiver, text] : waiting_)
        receiver(text.c_str());
}

}  // namespace stillroom::speech
