#pragma once

#include <string>

namespace stillroom::speech {

// The acoustic-model folders whose trial load (ModelTrial) passed, remembered in the user's cache folder
// ($XDG_CACHE_HOME/stillroom/tried-acoustic-models, or ~/.cache/stillroom/...) by a fingerprint of their
// files' names, sizes and modification times: a folder unchanged since it passed is loaded without a
// trial. A cache that cannot be read or written only costs the trial.
class TrialCache {
public:
    // The most folders remembered; the oldest is forgotten first.
    static constexpr std::size_t kMaxFolders = 32;

    // Whether the folder, as it is now, passed a trial before.
    static bool passed(const std::string& folder);
    // Remembers the folder as it is now as one that passed.
    static void remember(const std::string& folder);
};

}  // namespace stillroom::speech
