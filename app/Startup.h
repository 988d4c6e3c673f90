#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/render/gl/RendererOptions.h"

class LogSink;
class StereoDisplay;
class World;

// Which implementation each platform service runs on: headless (state only, deterministic; tests and
// sessions) or real (the devices of a desktop).
enum class Backend { Headless, Real };

struct Backends {
    Backend audio = Backend::Headless;       // SDL2 output of the audio sources, or state only
    Backend microphone = Backend::Headless;  // SDL2 capture devices, or devices fed from WAV files
    Backend renderer = Backend::Headless;    // OpenGL, or nothing drawn
    Backend display = Backend::Headless;     // OpenXR where a runtime answers, else the mock HMD
    Backend input = Backend::Headless;       // the desktop simulator, or session tracks
    Backend java = Backend::Headless;        // JNI to a JVM, or an in-process plugin
};

struct StartOptions {
    std::filesystem::path content = STILLROOM_CONTENT_DIR;
    std::unique_ptr<Clock> clock;  // nullptr: a simulated clock at 72 frames per second
    Backends backends;
    RendererOptions render;                            // the real renderer's window or offscreen picture
    std::vector<std::filesystem::path> javaClassPath;  // folders and jars of the Java plugins (real bridge)
    bool readProject = true;     // content/project.json (build list, layers, tags, fixed step)
    LogSink* logSink = nullptr;  // where log lines go from the start (the services log while starting)
    bool androidPlayer = false;  // run as an Android player (configured permissions), else a desktop player
    bool verbose = false;        // the libraries' own detail on the terminal (the decoder's configuration)
    std::filesystem::path audioOut;  // when set, the sound mix is also written to this WAV file
};

// The one start-up of a run: a world with its content root, the type registry holding every type of the
// program, the asset store and scene loader, the project settings and the chosen services. Throws
// LoadError when the project file is bad or the sound file cannot be written, std::runtime_error when the
// real renderer finds no OpenGL.
std::unique_ptr<World> startWorld(StartOptions options = {});

// The display-loader manager of the project's display settings (none when the project has none): the
// project's loaders in order on the real backend, the stereo simulator alone when headless. Throws
// LoadError for a loader name it does not know.
void installDisplayLoaders(World& world, StereoDisplay& display, Backend backend);
