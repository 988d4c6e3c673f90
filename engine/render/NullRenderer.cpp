#include "engine/render/NullRenderer.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/NullCompute.h"

NullRenderer::NullRenderer(World& world, int width, int height)
    : world_(world), width_(width), height_(height) {
    // What components would run and draw on the GPU is kept, not done.
    world.addService<GpuCompute>(std::make_unique<NullCompute>());
    world.addFrameHook(FramePhase::Render, HookOrder::Cameras, [this](float) {
        Scene* scene = world_.scenes().activeScene();
        Cameras* cameras = world_.service<Cameras>();
        if (!scene || !cameras) return;
        cameras->list().forEach([&](Camera& camera) {
            scene->runCameraMoment(Moment::BeforeRender, camera);
            scene->runCameraMoment(Moment::AfterRender, camera);
        });
    });
}

bool NullRenderer::captureFrame(const std::filesystem::path& png) {
    world_.log().error("snapshot " + png.string() + ": this run draws nothing (headless renderer)");
    return false;
}
