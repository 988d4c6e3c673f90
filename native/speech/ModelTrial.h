#pragma once

#include <string>

namespace stillroom::speech {

// Loads an acoustic model once in a short-lived child process before the recogniser loads it. On some
// corrupt model files the decoder ends the whole process (its own exit, an abort or a crash) instead of
// failing; in the child that ends only the child. The child reports success through a pipe, gets at most
// kSeconds and, outside the address sanitizer, kHeadroomBytes more address space than the host had.
class ModelTrial {
public:
    static constexpr int kSeconds = 20;
    static constexpr long long kHeadroomBytes = 2LL << 30;

    // Empty when the child loaded the model; otherwise what went wrong.
    static std::string problem(const std::string& folder, double vadThreshold);
};

}  // namespace stillroom::speech
