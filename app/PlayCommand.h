#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

// `stillroom play [SCENE]`: the scene (by default the build list's first) in a window with the desktop
// simulator, the real sound output and microphone, in real time until Escape. Without a display it says so
// and returns 2; 2 also for a bad scene file.
struct PlayOptions {
    bool verbose = false;            // the libraries' own detail on the terminal
    std::filesystem::path audioOut;  // the sound also written to this WAV file
};

int playScene(const std::filesystem::path& content, const std::string& scene, const PlayOptions& options,
              std::ostream& out, std::ostream& err);

// The text of `stillroom play --help`, with the keys.
std::string playHelp();
