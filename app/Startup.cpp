#include "app/Startup.h"

#include "app/AllTypes.h"
#include "engine/assets/EngineAssets.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioFileOutput.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/Microphone.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/audio/SdlCapture.h"
#include "engine/audio/SimulatedCapture.h"
#include "engine/core/SimulatedClock.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/ConfiguredPermissions.h"
#include "engine/platform/DesktopPermissions.h"
#include "engine/platform/FakeJavaBridge.h"
#include "engine/platform/JniJavaBridge.h"
#include "engine/platform/NativeLibraries.h"
#include "engine/platform/ResourceBundles.h"
#include "engine/render/Animators.h"
#include "engine/render/Cameras.h"
#include "engine/render/GraphicsBinding.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSimulation.h"
#include "engine/render/RenderScene.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/StereoEyes.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/UiElements.h"
#include "engine/xr/DisplayLoaders.h"
#include "engine/xr/GazeReticle.h"
#include "engine/xr/MockHmdLoader.h"
#include "engine/xr/StereoDisplay.h"

std::unique_ptr<World> startWorld(StartOptions options) {
    auto world = std::make_unique<World>(options.clock ? std::move(options.clock)
                                                       : std::make_unique<SimulatedClock>(72.0));
    if (options.logSink) world->log().addSink(options.logSink);
    TypeRegistry& registry = installAssets(*world, options.content);
    registerAllTypes(registry);
    // Services, each on its chosen backend.
    installPhysics(*world);  // Bullet in both backends
    if (options.backends.java == Backend::Real) {
        world->addService<JavaBridge>(
            std::make_unique<JniJavaBridge>(*world, std::move(options.javaClassPath)));
    } else {
        world->addService<JavaBridge>(std::make_unique<FakeJavaBridge>(*world));
    }
    auto application =
        std::make_unique<Application>(options.androidPlayer, (options.content / "StreamingAssets").string());
    application->setVerbose(options.verbose);
    world->addService(std::move(application));
    // Nothing granted: a run as an Android player configures its permissions. A desktop has none to ask.
    if (options.androidPlayer) {
        world->addService<Permissions>(std::make_unique<ConfiguredPermissions>());
    } else {
        world->addService<Permissions>(std::make_unique<DesktopPermissions>());
    }
    world->addService(std::make_unique<NativeLibraries>());
    // Text resources: the content's own first, then those the build generated.
    world->addService(std::make_unique<ResourceBundles>(ResourceBundles::defaultRoots(options.content)));
    if (options.backends.microphone == Backend::Real) {
        Microphone::install(*world, std::make_unique<SdlCapture>());
    } else {
        Microphone::install(*world, std::make_unique<SimulatedCapture>());
    }
    StereoDisplay& display = world->addService(std::make_unique<StereoDisplay>());
    if (options.readProject) {
        loadProject(*world);
        installDisplayLoaders(*world, display, options.backends.display);
    }
    // The lists of what the scene holds for drawing exist in every world, so the components enrol with
    // whatever draws them.
    world->addService(std::make_unique<Cameras>());
    world->addService(std::make_unique<StereoEyes>(*world));
    world->addService(std::make_unique<ShaderGlobals>());
    world->addService(std::make_unique<RenderScene>());
    world->addService(std::make_unique<ParticleSimulation>(*world));
    world->addService(std::make_unique<Animators>(*world));
    world->addService(std::make_unique<UiElements>());
    world->addService(std::make_unique<GazeReticle>(*world));
    // Polled input: fed by the desktop's mouse and keys or by a session's input entries.
    world->addService(std::make_unique<Input>(*world));
    world->addService(std::make_unique<InputActions>());
    if (options.backends.renderer == Backend::Real) {
        auto gl = std::make_unique<GlRenderer>(*world, options.render);
        // The eyes are drawn at the display's eye-texture resolution scale.
        gl->setEyeTextureScaleSource([&display] { return display.eyeTextureResolutionScale(); });
        // A headset's session draws with the renderer's context.
        GraphicsBinding binding;
        if (gl->context().graphicsBinding(binding))
            world->addService(std::make_unique<GraphicsBinding>(binding));
        // Both eyes in each draw where the options and the running display allow it.
        const bool singlePass = options.render.singlePassStereo;
        gl->setSinglePassSource([&display, singlePass] {
            return singlePass &&
                   (!display.enabled() || display.stereoRenderingMode() != StereoRenderingMode::MultiPass);
        });
        world->addService<RenderService>(std::move(gl));
    } else
        world->addService<RenderService>(
            std::make_unique<NullRenderer>(*world, options.render.eyeWidth * 2, options.render.eyeHeight));
    // The sound mix goes to the device, to a file, or both; without either nothing mixes it.
    if (options.backends.audio == Backend::Real || !options.audioOut.empty()) {
        AudioMixer& mixer = world->addService(std::make_unique<AudioMixer>());
        AudioFileOutput* recorder =
            options.audioOut.empty()
                ? nullptr
                : &world->addService(std::make_unique<AudioFileOutput>(*world, mixer, options.audioOut));
        bool device = false;
        if (options.backends.audio == Backend::Real)
            device = world->addService(std::make_unique<SdlAudioOutput>(*world, mixer, recorder)).open();
        if (recorder && !device) recorder->driveMixer();
    }
    return world;
}

void installDisplayLoaders(World& world, StereoDisplay& display, Backend backend) {
    const ProjectSettings& project = world.project();
    if (!project.hasDisplayManager) return;
    auto& manager = world.addService(std::make_unique<DisplayLoaders>(display, world.log()));
    for (size_t i = 0; i < project.displayLoaders.size(); ++i) {
        const std::string& name = project.displayLoaders[i];
        std::unique_ptr<DisplayLoader> loader =
            makeDisplayLoader(name, backend == Backend::Real ? &world : nullptr);
        if (!loader)
            throw LoadError("project.json: display.loaders[" + std::to_string(i) +
                            "]: unknown display loader '" + name + "' (known: " + knownDisplayLoaders() +
                            ")");
        if (backend == Backend::Real) manager.add(std::move(loader));
    }
    // Headless runs never reach for a device: the stereo simulator stands in for the project's loaders.
    if (backend == Backend::Headless && !project.displayLoaders.empty())
        manager.add(std::make_unique<MockHmdLoader>(&world));
}
