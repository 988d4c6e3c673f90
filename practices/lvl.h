#pragma once

#include <string>
#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "practices/ChakraControl.h"
#include "voice/Vesperhall.h"

// The chanting practice. The user chants the mantra syllable of the current chakra; each recognised word
// that stands in the current chakra's word list (exactly, letter case included) fills the chakra by one
// seventh over 5 s of frame time, and seven fills make it full and hand over to the next chakra. A fill
// accepted in the first 5 s is dropped before it adds anything. The current chakra pulses in size, and the
// heads-up text shows "Chakra: <number>: <fill>%".
//
// One second after its start it asks the voice component to listen, once; the words arrive through the
// voice component's RecognitionResult, bound in the scene to Recognize.
class lvl : public Behaviour {
public:
    std::vector<Ref<ChakraControl>> stack;  // the seven chakras, in mantra order
    Ref<Vesperhall> VSP;
    float pumpitTime = 0.0f;  // how long the running fill has lasted
    bool pumpit = false;      // a fill is running
    int current = 0;          // index of the current chakra; the number of chakras once all are full
    float currentLVL = 0.0f;  // fill of the current chakra, 0 to 1
    int steps = 7;            // fills per chakra
    float maxPumpIt = 5.0f;   // seconds per fill
    std::vector<std::vector<std::string>> approve;  // accepted words per chakra
    std::vector<std::string> Recogs;                // chakra labels
    std::string Word;                               // label of the chakra being filled; "" between fills
    Ref<Text> T;                                    // the heads-up text

    // The listener of Vesperhall::RecognitionResult.
    void Recognize(const std::string& s);
    // Waits 1 s, then asks the voice component to start listening (the argument is not used).
    Sequence SwitchToReco(bool recog);

    static void describe(TypeBuilder<lvl>& t) {
        t.field("stack", &lvl::stack)
            .field("VSP", &lvl::VSP)
            .field("pumpitTime", &lvl::pumpitTime)
            .field("pumpit", &lvl::pumpit)
            .field("current", &lvl::current)
            .field("currentLVL", &lvl::currentLVL)
            .field("steps", &lvl::steps)
            .field("maxPumpIt", &lvl::maxPumpIt)
            .field("approve", &lvl::approve)
            .field("Recogs", &lvl::Recogs)
            .field("Word", &lvl::Word)
            .field("T", &lvl::T)
            .method("Recognize", &lvl::Recognize);
    }

protected:
    void start() override;
    void update() override;

private:
    // Rows of the mantra table.
    static constexpr int kRows = 7;
    // A chakra counts as full this close to 1. Each fill adds exactly 1/steps when the frames of a fill sum
    // to its duration (300 frames at 60 per second), but the float sums may then fall a hair short of it,
    // and seven fills would leave the chakra at 0.9999999, waiting for an eighth word.
    static constexpr float kFullTolerance = 1e-3f;

    void showText();

    float time = 0.0f;  // frame time summed until it first reaches 5: the start gate
    bool missing_ = false;
    std::string text_;  // the heads-up text made this frame, kept to spare the allocation
};
