#pragma once

#include <memory>
#include <string>

#include "app/Startup.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SimulatedClock.h"
#include "engine/core/World.h"

// A world as the program starts it at 50 frames per second, so that each frame holds exactly one physics
// step of 0.02 s, with a scene given as the text of a scene file.
struct AvatarWorld {
    explicit AvatarWorld(const std::string& sceneJson) : owned(start()), world(*owned) {
        world.log().addSink(&logged);
        scene = &world.scenes().setActiveScene(SceneLoader(world).loadText(sceneJson, "scenes/test.json"));
    }
    ~AvatarWorld() { world.log().removeSink(&logged); }

    std::unique_ptr<World> owned;
    World& world;
    MemoryLogSink logged;
    Scene* scene = nullptr;

    SceneObject& object(const char* path) { return *scene->find(path); }
    template <class T>
    T& component(const char* path) {
        return *object(path).findComponent<T>();
    }
    void frames(int n) { world.runFrames(n); }

private:
    static std::unique_ptr<World> start() {
        StartOptions options;
        options.clock = std::make_unique<SimulatedClock>(50.0);
        return startWorld(std::move(options));
    }
};
