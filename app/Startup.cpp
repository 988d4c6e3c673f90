#include "app/Startup.h"

#include "app/AllTypes.h"
#include "engine/assets/EngineAssets.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/SimulatedClock.h"
#include "engine/core/World.h"

std::unique_ptr<World> startWorld(StartOptions options) {
    auto world = std::make_unique<World>(options.clock ? std::move(options.clock)
                                                       : std::make_unique<SimulatedClock>(72.0));
    TypeRegistry& registry = installAssets(*world, options.content);
    registerAllTypes(registry);
    if (options.readProject) loadProject(*world);
    return world;
}
