// The avatars scene's frame (two skinned avatars: clips, the walk blend, foot placement and the IK pass),
// headless and drawn offscreen at 1280 x 720 per eye, with its heap allocations per steady frame; and the
// CPU side of a skinned draw against the mesh's vertex count, which the GPU skinning keeps flat.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "app/Startup.h"
#include "bench/common/HeapCount.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SimulatedClock.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace {

std::unique_ptr<World> makeWorld(bool draw) {
    StartOptions o;
    o.clock = std::make_unique<SimulatedClock>(72.0);
    o.backends.renderer = draw ? Backend::Real : Backend::Headless;
    o.render.eyeWidth = 1280;
    o.render.eyeHeight = 720;
    auto world = startWorld(std::move(o));
    world->scenes().loadScene(15);
    world->runFrames(2);
    return world;
}

// The head walks round a circle of 1.5 m at 1 m/s, so both avatars walk, turn and step every frame.
void walkFrames(benchmark::State& state, bool draw) {
    auto world = makeWorld(draw);
    Transform& player = world->scenes().activeScene()->find("Player")->transform();
    double t = 0.0;
    auto frame = [&] {
        t += 1.0 / 72.0;
        const double a = t / 1.5;
        player.setPosition(
            Vec3(static_cast<float>(1.5 * std::sin(a)), 0.0f, static_cast<float>(1.5 * std::cos(a))));
        world->step();
    };
    for (int i = 0; i < 144; ++i)
        frame();
    const long long before = heapAllocations();
    for (auto _ : state)
        frame();
    state.counters["allocs/frame"] = static_cast<double>(heapAllocations() - before) /
                                     static_cast<double>(std::max<int64_t>(1, state.iterations()));
}

void BM_AvatarsFrameHeadless(benchmark::State& state) {
    walkFrames(state, false);
}
BENCHMARK(BM_AvatarsFrameHeadless);

void BM_AvatarsFrameDrawn(benchmark::State& state) {
    walkFrames(state, true);
}
BENCHMARK(BM_AvatarsFrameDrawn)->Unit(benchmark::kMillisecond);

// The skin's matrices a skinned draw hands the GPU, for the avatar's mesh copied to about N vertices:
// per joint, not per vertex.
void BM_SkinnedDrawCpuByVertexCount(benchmark::State& state) {
    auto world = makeWorld(false);
    SceneObject* avatar = world->scenes().activeScene()->find("HeadAvatar");
    auto* r = avatar->findComponent<SkinnedMeshRenderer>();
    const Mesh& source = *r->mesh;
    auto big = std::make_unique<Mesh>();
    big->positions = source.positions;
    big->normals = source.normals;
    big->uvs = source.uvs;
    big->indices = source.indices;
    big->joints = source.joints;
    big->weights = source.weights;
    big->skinJoints = source.skinJoints;
    big->inverseBindMatrices = source.inverseBindMatrices;
    while (big->vertexCount() < state.range(0)) {
        const auto base = static_cast<std::uint32_t>(big->positions.size());
        big->positions.insert(big->positions.end(), source.positions.begin(), source.positions.end());
        big->normals.insert(big->normals.end(), source.normals.begin(), source.normals.end());
        big->uvs.insert(big->uvs.end(), source.uvs.begin(), source.uvs.end());
        big->joints.insert(big->joints.end(), source.joints.begin(), source.joints.end());
        big->weights.insert(big->weights.end(), source.weights.begin(), source.weights.end());
        for (std::uint32_t i : source.indices)
            big->indices.push_back(base + i);
    }
    r->setMesh(big.get());
    for (auto _ : state)
        benchmark::DoNotOptimize(r->boneMatrices().data());
    state.counters["vertices"] = big->vertexCount();
    r->removeMesh();
}
BENCHMARK(BM_SkinnedDrawCpuByVertexCount)->Arg(4000)->Arg(40000)->Arg(400000);

}  // namespace
