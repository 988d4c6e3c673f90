#include "app/Startup.h"

#include "app/AllTypes.h"
#include "engine/assets/EngineAssets.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/core/SimulatedClock.h"
#include "engine/core/World.h"
#include "engine/render/Cameras.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/UiElements.h"

std::unique_ptr<World> startWorld(StartOptions options) {
    auto world = std::make_unique<World>(options.clock ? std::move(options.clock)
                                                       : std::make_unique<SimulatedClock>(72.0));
    if (options.logSink) world->log().addSink(options.logSink);
    TypeRegistry& registry = installAssets(*world, options.content);
    registerAllTypes(registry);
    if (options.readProject) loadProject(*world);
    // Services, each on its chosen backend. The lists of what the scene holds for drawing exist in
    // every world, so the components enrol whatever draws them.
    world->addService(std::make_unique<Cameras>());
    world->addService(std::make_unique<RenderScene>());
    world->addService(std::make_unique<UiElements>());
    if (options.backends.renderer == Backend::Real)
        world->addService<RenderService>(std::make_unique<GlRenderer>(*world, options.render));
    else
        world->addService<RenderService>(
            std::make_unique<NullRenderer>(*world, options.render.eyeWidth * 2, options.render.eyeHeight));
    if (options.backends.audio == Backend::Real) {
        AudioMixer& mixer = world->addService(std::make_unique<AudioMixer>());
        world->addService(std::make_unique<SdlAudioOutput>(*world, mixer));
    }
    return world;
}
