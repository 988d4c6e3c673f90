#pragma once

#include <string>

namespace stillroom::speech {

// Checks a folder before the decoder loads it. The decoder ends the whole process on some missing or
// malformed model files instead of failing, so each file it needs is looked at here first, for a clear
// message; files that pass and are corrupt inside are caught by a trial load (ModelTrial).
class AcousticModelFolder {
public:
    // Empty when the folder holds a loadable model; otherwise what is wrong with it.
    static std::string problem(const std::string& folder);
};

}  // namespace stillroom::speech
