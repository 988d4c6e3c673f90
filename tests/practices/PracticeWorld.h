#pragma once

#include <memory>
#include <vector>

#include "app/Startup.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SimulatedClock.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"

// A world as the program starts it (every type, the project settings), an empty scene, and the log kept
// in memory.
struct PracticeWorld {
    explicit PracticeWorld(double fps = 72.0) : owned(start(fps)), world(*owned) {
        world.log().addSink(&logged);
        scene = &world.scenes().createScene("test");
    }
    ~PracticeWorld() { world.log().removeSink(&logged); }

    std::unique_ptr<World> owned;
    World& world;
    TypeRegistry& registry = *world.service<TypeRegistry>();
    MemoryLogSink logged;
    Scene* scene = nullptr;
    std::vector<std::unique_ptr<Material>> materials;

    SceneObject* object(const char* name, SceneObject* parent = nullptr) {
        return scene->createObject(name, parent ? &parent->transform() : nullptr);
    }
    // A material shared the way an asset is, kept for the test.
    Material* material(Color main = Color(1)) {
        materials.push_back(std::make_unique<Material>());
        materials.back()->setColor(main);
        return materials.back().get();
    }

private:
    static std::unique_ptr<World> start(double fps) {
        StartOptions options;
        options.clock = std::make_unique<SimulatedClock>(fps);
        return startWorld(std::move(options));
    }
};
