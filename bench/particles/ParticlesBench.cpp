// The particle field's costs: building the velocity texture (size 64, four layers) against the
// straightforward computation in the same run, with the texels compared; the component's CPU work per
// frame (binding the kernel's parameters, one dispatch, the material's properties and one draw), with the
// heap allocations it makes (none once running); and the kernel's time over 2^20 records on OpenGL.
#include <benchmark/benchmark.h>

#include "app/Startup.h"
#include "bench/common/HeapCount.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/SimulatedClock.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"
#include "engine/render/gl/GlCompute.h"
#include "particles/ParticleSystemGPGPU.h"
#include "particles/VelocityField.h"
#include "tests/particles/StraightforwardField.h"

namespace {

const std::vector<VelocityField::NoiseParms> kLayers = {{1.5f, 1.0f, Vec3(0.3f, 1.7f, -2.2f)},
                                                        {3.0f, 0.5f, Vec3(10.1f, 4.4f, 0.6f)},
                                                        {6.0f, 0.25f, Vec3(-5.5f, 20.0f, 7.3f)},
                                                        {12.0f, 0.125f, Vec3(33.0f, -1.0f, 2.5f)}};

std::unique_ptr<World> headless() {
    StartOptions o;
    o.clock = std::make_unique<SimulatedClock>(72.0);
    return startWorld(std::move(o));
}

std::vector<Texture3D::Texel> texelsOf(const Texture3D& t) {
    std::vector<Texture3D::Texel> out;
    for (int z = 0; z < t.depth(); ++z)
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x)
                out.push_back(t.texel(x, y, z));
    return out;
}

void BM_VelocityFieldApply64FourLayers(benchmark::State& state) {
    auto world = headless();
    Scene& scene = world->scenes().createScene("bench");
    SceneObject* o = scene.createObject("Field");
    o->addComponent<ParticleSystemGPGPU>();
    auto* field = o->addComponent<VelocityField>();
    field->size = 64;
    field->layers = kLayers;
    for (auto _ : state)
        field->Apply();
    const bool same = texelsOf(*field->texture()) == straightforwardField(64, kLayers);
    state.counters["identical_texels"] = same ? 1 : 0;
    if (!same) state.SkipWithError("texels differ from the straightforward computation");
}
BENCHMARK(BM_VelocityFieldApply64FourLayers)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VelocityFieldStraightforward64FourLayers(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(straightforwardField(64, kLayers));
}
BENCHMARK(BM_VelocityFieldStraightforward64FourLayers)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ParticleSystemFrameCpu(benchmark::State& state) {
    auto world = headless();
    Scene& scene = world->scenes().createScene("bench");
    SceneObject* head = scene.createObject("Head");
    head->setTag("MainCamera");
    head->addComponent<Camera>()->stereo = true;
    auto kernel = ComputeShader::fromSource("#pragma kernel CSMain\n", "shaders/bench.compute");
    Shader points;
    points.name = "points";
    SceneObject* o = scene.createObject("Field");
    o->setActive(false);
    auto* system = o->addComponent<ParticleSystemGPGPU>();
    system->numParticles = 1 << 16;
    system->updateShader = kernel.get();
    system->renderShader = &points;
    o->setActive(true);
    world->runFrames(3);
    const long long before = heapAllocations();
    for (auto _ : state)
        world->step();
    state.counters["allocations_per_frame"] = static_cast<double>(heapAllocations() - before) /
                                              static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_ParticleSystemFrameCpu)->Unit(benchmark::kMicrosecond);

// The kernel "CSMain" of the scene's compute shader over 2^20 records, on the OpenGL backend (Mesa's
// software driver on a machine without a GPU), each frame waited for; nothing is drawn.
void BM_ParticleKernelMillionRecordsGl(benchmark::State& state) {
    StartOptions o;
    o.clock = std::make_unique<SimulatedClock>(72.0);
    o.backends.renderer = Backend::Real;
    o.render.eyeWidth = 32;
    o.render.eyeHeight = 32;
    o.render.drawEveryFrame = false;
    std::unique_ptr<World> world;
    try {
        world = startWorld(std::move(o));
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    Scene& scene = world->scenes().createScene("bench");
    SceneObject* field = scene.createObject("Field");
    field->setActive(false);
    auto* system = field->addComponent<ParticleSystemGPGPU>();
    system->numParticles = 1 << 20;
    system->updateShader = static_cast<ComputeShader*>(world->service<AssetStore>()->load(
        std::type_index(typeid(ComputeShader)), "shaders/Stillroom/ParticleField.compute"));
    system->speed = 0.3f;
    system->lifetime = 8.0f;
    system->fieldPower = 1.0f;
    system->orbitMotion = 0.4f;
    auto* velocity = field->addComponent<VelocityField>();
    velocity->size = 32;
    velocity->layers = {kLayers[0], kLayers[1]};
    velocity->autoApply = true;
    field->setActive(true);
    auto& gpu = static_cast<GlCompute&>(*world->service<GpuCompute>());
    world->step();
    gpu.finish();
    for (auto _ : state) {
        world->step();
        gpu.finish();
    }
    state.SetItemsProcessed(state.iterations() * (1 << 20));
    state.counters["dispatches"] = gpu.dispatches();
}
BENCHMARK(BM_ParticleKernelMillionRecordsGl)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
