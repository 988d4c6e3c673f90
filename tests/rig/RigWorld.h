#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Scene.h"
#include "engine/core/SimulatedClock.h"
#include "engine/core/World.h"

// A world as the program starts it, at 16 frames per second (each frame 0.0625 s, exact in binary, so
// dwell times such as 3.0 and 4.5 s are met exactly), with an empty scene and the log kept in memory.
struct RigWorld {
    static constexpr double kFps = 16.0;
    static constexpr float kFrame = 0.0625f;

    explicit RigWorld(bool readProject = true) : owned(start(readProject)), world(*owned) {
        world.log().addSink(&logged);
        scene = &world.scenes().createScene("test");
    }
    ~RigWorld() { world.log().removeSink(&logged); }

    std::unique_ptr<World> owned;
    World& world;
    MemoryLogSink logged;
    Scene* scene = nullptr;

    SceneObject* object(const char* name, SceneObject* parent = nullptr) {
        return scene->createObject(name, parent ? &parent->transform() : nullptr);
    }
    AudioClip* clip() { return world.service<AssetStore>()->load<AudioClip>("audio/orb-hum.wav"); }
    void frames(int n) { world.runFrames(n); }

    // A build list whose scenes are empty and named after their entries.
    void buildList(std::vector<std::string> names) {
        world.project().scenes = std::move(names);
        world.scenes().setLoader(
            [](World& w, const std::string& path, int) { return std::make_unique<Scene>(w, path); });
    }
    std::string sceneName() const { return world.scenes().activeScene()->name(); }

private:
    static std::unique_ptr<World> start(bool readProject) {
        StartOptions options;
        options.clock = std::make_unique<SimulatedClock>(kFps);
        options.readProject = readProject;
        return startWorld(std::move(options));
    }
};
