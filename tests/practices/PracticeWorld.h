#pragma once

#include <memory>
#include <vector>

#include "engine/assets/EngineAssets.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"
#include "practices/PracticeTypes.h"

// A world with every type the practices use, an empty scene, and the log kept in memory.
struct PracticeWorld {
    World world;
    TypeRegistry& registry = installAssets(world, STILLROOM_CONTENT_DIR);
    MemoryLogSink logged;
    Scene* scene = nullptr;
    std::vector<std::unique_ptr<Material>> materials;

    PracticeWorld() {
        registerRenderTypes(registry);
        registerAudioTypes(registry);
        registerPracticeTypes(registry);
        world.log().addSink(&logged);
        scene = &world.scenes().createScene("test");
    }
    ~PracticeWorld() { world.log().removeSink(&logged); }

    SceneObject* object(const char* name, SceneObject* parent = nullptr) {
        return scene->createObject(name, parent ? &parent->transform() : nullptr);
    }
    // A material shared the way an asset is, kept for the test.
    Material* material(Color main = Color(1)) {
        materials.push_back(std::make_unique<Material>());
        materials.back()->setColor(main);
        return materials.back().get();
    }
};
