#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/xr/DisplayLoader.h"

class Logger;
class StereoDisplay;
class World;

// The display-loader manager of the project's display settings: its loaders in the project's order, at
// most one of them active. A world has one when content/project.json lists display loaders.
class DisplayLoaders {
public:
    DisplayLoaders(StereoDisplay& display, Logger& log) : display_(display), log_(log) {}
    ~DisplayLoaders();
    DisplayLoaders(const DisplayLoaders&) = delete;
    DisplayLoaders& operator=(const DisplayLoaders&) = delete;

    void add(std::unique_ptr<DisplayLoader> loader) { loaders_.push_back(std::move(loader)); }
    const std::vector<std::unique_ptr<DisplayLoader>>& loaders() const { return loaders_; }

    // Tries the loaders in order until one initialises; it becomes the active loader. False when none
    // did. With a loader active already it stays, and nothing else is tried.
    bool initializeLoaderSync();
    // Starts the active loader's subsystems (the stereo display comes on); nothing without one. A loader
    // that fails to start is let go as a lost one is (loseActive).
    void startSubsystems();
    // Stops them; nothing when they are not running.
    void stopSubsystems();
    // Lets the active loader go (stopping its subsystems first if they still run).
    void deinitializeLoader();
    // The active loader lost its device: it is stopped and let go, and the loaders after it in the
    // project's order take its place (the first that initialises and starts, its subsystems running as
    // the lost one's were), with one warning line naming the reason and the loader taking over.
    void loseActive(const std::string& why);

    DisplayLoader* activeLoader() const { return active_; }
    bool isInitializationComplete() const { return active_ != nullptr; }
    bool subsystemsRunning() const { return running_; }

private:
    void replaceActive(const std::string& why, bool run);

    StereoDisplay& display_;
    Logger& log_;
    std::vector<std::unique_ptr<DisplayLoader>> loaders_;
    DisplayLoader* active_ = nullptr;
    bool running_ = false;
};

// A loader by its name in the project's display settings ("MockHMD", "OpenXR"), or nullptr. The OpenXR
// loader makes its session in that world (none without one).
std::unique_ptr<DisplayLoader> makeDisplayLoader(std::string_view name, World* world = nullptr);
// The names makeDisplayLoader knows, for error messages: "MockHMD, OpenXR".
std::string knownDisplayLoaders();
