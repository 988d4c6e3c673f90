#pragma once

#include <string>

// A made-up word set in the scene: its written form and its phones (space-separated, in the notation of the
// language's pronunciation dictionary). The phones are used as written.
class PairG2P {
public:
    std::string Grapheme;
    std::string Phoneme;

    template <class Builder>
    static void describe(Builder& t) {
        t.field("Grapheme", &PairG2P::Grapheme).field("Phoneme", &PairG2P::Phoneme);
    }
};
