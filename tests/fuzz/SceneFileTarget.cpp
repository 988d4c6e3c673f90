// A scene file as `stillroom run` loads it (every registered type, content/ as the content root), then a
// few frames of it, so the moments of what it placed run on the values it set.
#include <string>

#include "FuzzTargets.h"
#include "app/AllTypes.h"
#include "engine/assets/EngineAssets.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/World.h"

int fuzzSceneFile(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    World world;
    try {
        TypeRegistry& registry = installAssets(world, STILLROOM_CONTENT_DIR);
        registerAllTypes(registry);
        loadProject(world);
        world.scenes().setActiveScene(SceneLoader(world).loadText(text, "scenes/fuzz.json"));
        world.runFrames(3);
    } catch (const LoadError&) {
    }
    return 0;
}
