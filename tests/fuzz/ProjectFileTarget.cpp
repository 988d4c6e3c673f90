// A project file read into a world, then frames on its settings (the fixed step sets how many physics
// steps a frame runs) and a load of the first scene of its build list.
#include <string>

#include "FuzzTargets.h"
#include "engine/assets/EngineAssets.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/ProjectLoader.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/World.h"

int fuzzProjectFile(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    World world;
    try {
        TypeRegistry& registry = installAssets(world, STILLROOM_CONTENT_DIR);
        world.project() = readProjectSettings(parseJsonText(text, "project.json"), "project.json", registry);
        world.time().setFixedDeltaTime(world.project().fixedTimestep);
        world.scenes().setActiveScene(SceneLoader(world).loadText(
            R"({ "objects": [ { "name": "A", "children": [ { "name": "B" } ] } ] })", "scenes/fuzz.json"));
        world.runFrames(3);
        if (!world.project().scenes.empty()) world.scenes().loadNow(0);
    } catch (const LoadError&) {
    }
    return 0;
}
