/*
 * Shared fixture that sets up a world with its assets and turns JSON text into the active scene.
 */
#pragma once

#include "engine/assets/AssetStore.h"
#include "engine/assets/EngineAssets.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/RenderTypes.h"

// A world with the rendering types and tests/data/render as its content root.
struct RenderWorld {
    World world;
    // Has to follow world, which it is built from; the constructor then adds the render types
    // before any scene can load.
    TypeRegistry& registry = installAssets(world, STILLROOM_TEST_DATA "/render");
    RenderWorld() { registerRenderTypes(registry); }
    AssetStore& assets() { return *world.service<AssetStore>(); }
    Scene& load(const char* json) {
        return world.scenes().setActiveScene(SceneLoader(world).loadText(json, "scenes/test.json"));
    }
};
