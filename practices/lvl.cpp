/*
 * Turns recognised words into timed fills of the chakras in `stack`. Recognize only accepts a word
 * and arms a fill through pumpit; update then adds to currentLVL frame by frame, ends the fill and
 * moves `current` on. start fills the word lists before it launches the listening coroutine, and
 * `current` indexes both those lists and the stack, so their orders must agree.
 */
#include "practices/lvl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Logger.h"
#include "engine/core/Time.h"
#include "practices/MissingReference.h"

namespace {

struct MantraRow {
    const char* label;
    std::vector<std::string> words;
};

// The mantra syllables and the English words the recogniser hears for them.
const std::vector<MantraRow>& mantraTable() {
    // Built on the first call and kept, so the returned reference stays valid. The number of rows
    // must match kRows, which bounds the index in Recognize.
    static const std::vector<MantraRow> table = {
        {"ЛАМ", {"lamb", "plum", "long"}}, {"ВАМ", {"van", "rom", "lamb", "mom", "one", "warm"}},
        {"РАМ", {"rom", "drum", "run"}},   {"ЯМ", {"yam", "yum", "bom"}},
        {"ХАМ", {"hum", "home", "bom"}},   {"ОМ", {"home", "bom", "bomb", "on"}},
        {"АУМ", {"home", "bom", "bomb"}},
    };
    return table;
}

// A triangle wave of the engine time: 0 at t = 0, 0.2 at t = 0.4 s, back to 0 at 0.8 s.
float pulse(double t) {
    // At t = 0.6 s, x and r are 0.3 and the result is 0.2 - 0.1 = 0.1. The clamp catches rounding
    // at the period's edges.
    const double x = t * 0.5;
    const double r = std::clamp(x - std::floor(x / 0.4) * 0.4, 0.0, 0.4);
    return static_cast<float>(0.2 - std::fabs(r - 0.2));
}

}  // namespace

void lvl::start() {
    if (!VSP) logMissingReference(*this, "lvl", "VSP");
    if (!T) logMissingReference(*this, "lvl", "T");
    if (stack.empty()) logMissingReference(*this, "lvl", "stack");
    missing_ = !VSP || !T || stack.empty();
    if (missing_) return;

    Recogs.clear();
    for (const MantraRow& row : mantraTable()) {
        Recogs.emplace_back(row.label);
        approve.push_back(row.words);
    }
    run(SwitchToReco(false));
}

Sequence lvl::SwitchToReco(bool /*recog*/) {
    co_await seconds(1.0);
    if (VSP) VSP->onStartListening();
}

void lvl::Recognize(const std::string& s) {
    // A word heard during a running fill is dropped, not queued.
    if (pumpit) return;
    // Once the seventh chakra is full, current is 7 and every further word ends here.
    if (current < 0 || current >= kRows || static_cast<std::size_t>(current) >= approve.size()) return;
    const std::vector<std::string>& words = approve[static_cast<std::size_t>(current)];
    if (std::find(words.begin(), words.end(), s) == words.end()) return;

    Component::log().info("Recognize " + s);
    pumpit = true;
    pumpitTime = 0.0f;
    Word = static_cast<std::size_t>(current) < Recogs.size() ? Recogs[static_cast<std::size_t>(current)] : "";
}

void lvl::update() {
    if (missing_) return;
    const int count = static_cast<int>(stack.size());
    if (current < 0 || current >= count) return;
    const float dt = Component::time().deltaTime();

    // The start gate: nothing fills in the first 5 s.
    if (time < 5.0f) {
        // Cleared before the fill block below, so a word accepted early adds nothing.
        pumpit = false;
        time += dt;
    }

    if (pumpit) {
        if (pumpitTime < maxPumpIt) {
            // With the defaults, a frame of 1/60 s adds 1/2100, and 300 such frames add 1/7.
            currentLVL += dt / (maxPumpIt * static_cast<float>(steps));
            // Maps the fill to an alpha from 0.2 to 1: a half-full chakra gets 0.6.
            if (ChakraControl* chakra = stack[static_cast<std::size_t>(current)].get())
                chakra->alpha = currentLVL * 0.8f + 0.2f;
            pumpitTime += dt;
        } else {
            pumpitTime = 0.0f;
            pumpit = false;
            Word.clear();
        }
    }

    if (currentLVL >= 1.0f - kFullTolerance) {
        current += 1;
        currentLVL = 0.0f;
        // current is now past the end of the stack, so the lookup below must not run; the text
        // keeps its last value.
        if (current == count) return;
    }

    if (ChakraControl* chakra = stack[static_cast<std::size_t>(current)].get()) {
        const float s = 1.0f + pulse(Component::time().timeAsDouble());
        chakra->transform().setLocalScale(Vec3(s, s, s));
    }
    showText();
}

void lvl::showText() {
    if (!T) return;
    text_ = "Chakra: ";
    text_ += std::to_string(current + 1);
    text_ += ": ";
    text_ += formatFixed(currentLVL * 100.0f, 0);
    text_ += "%";
    if (T->text != text_) T->text = text_;
}
