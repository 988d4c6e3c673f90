#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/assets/EngineAssets.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/SimulatedClock.h"
#include "engine/core/World.h"
#include "engine/render/Cameras.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiTypes.h"

// A world drawn offscreen by the OpenGL renderer, with the program's content (its shaders) as content
// root unless another is given; eyes of 160 x 120 unless asked otherwise, no reticle. Its log is kept in
// memory.
struct GlWorld {
    World world{std::make_unique<SimulatedClock>(72.0)};
    TypeRegistry& registry;
    GlRenderer* renderer = nullptr;
    MemoryLogSink log;
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;

    explicit GlWorld(int eyeWidth = 160, int eyeHeight = 120,
                     const std::string& content = STILLROOM_CONTENT_DIR)
        : GlWorld(options(eyeWidth, eyeHeight), content) {}
    explicit GlWorld(RendererOptions o, const std::string& content = STILLROOM_CONTENT_DIR)
        : registry(installAssets(world, content)) {
        world.log().addSink(&log);
        registerRenderTypes(registry);
        registerUiTypes(registry);
        world.addService(std::make_unique<Cameras>());
        world.addService(std::make_unique<RenderScene>());
        world.addService(std::make_unique<UiElements>());
        renderer = &static_cast<GlRenderer&>(
            world.addService<RenderService>(std::make_unique<GlRenderer>(world, o)));
        renderer->setReticleShown(false);  // it would sit on the pixels the tests read
    }
    static RendererOptions options(int eyeWidth, int eyeHeight) {
        RendererOptions o;
        o.eyeWidth = eyeWidth;
        o.eyeHeight = eyeHeight;
        return o;
    }
    AssetStore& assets() { return *world.service<AssetStore>(); }
    Scene& load(const std::string& json) {
        return world.scenes().setActiveScene(SceneLoader(world).loadText(json, "scenes/test.json"));
    }
    // A material made in code, kept for the run.
    Material* material(const std::string& shader, Color color) {
        auto m = std::make_unique<Material>();
        m->shader = shader;
        m->setColor(color);
        return static_cast<Material*>(assets().adopt(std::move(m)));
    }
    // Runs a frame and reads the picture back.
    void frame() {
        world.step();
        pixels = renderer->readPixels(width, height);
    }
    Color at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return Color(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]) / 255.0f;
    }
    // The centre of an eye's half of the stereo picture (0 left, 1 right).
    Color eyeCentre(int eye) const { return at(width / 4 + eye * width / 2, height / 2); }
};
