// Physics steps per second for 1,000 rigid bodies (half spheres, half boxes) dropped in piles onto a floor,
// and raycasts per second against them once they rest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

constexpr float kStep = 0.02f;

// A floor and 1,000 bodies in a 10 × 10 grid of columns, ten high, slightly offset so that they tumble.
struct Pile {
    World world;
    Physics& physics = installPhysics(world);
    Scene& scene = world.scenes().createScene("bench");

    Pile() {
        SceneObject* floor = scene.createObject("Floor");
        floor->transform().setPosition(Vec3(0, -0.5f, 0));
        floor->addComponent<BoxCollider>()->size = Vec3(40, 1, 40);
        for (int i = 0; i < 1000; ++i) {
            const int column = i % 100, level = i / 100;
            SceneObject* o = scene.createObject("Body " + std::to_string(i));
            o->transform().setPosition(Vec3((column % 10) * 1.5f - 7.0f + 0.05f * level, 0.6f + level * 1.05f,
                                            (column / 10) * 1.5f - 7.0f));
            if (i % 2)
                o->addComponent<BoxCollider>()->size = Vec3(0.9f);
            else
                o->addComponent<SphereCollider>()->radius = 0.45f;
            o->addComponent<Rigidbody>();
        }
    }
    void step() {
        physics.step(kStep);
        physics.reportTriggers();
    }
};

// The bodies falling and piling up: each run of 150 steps (3 s) starts from a fresh drop.
void BM_Step1000FallingBodies(benchmark::State& state) {
    std::unique_ptr<Pile> pile;
    int steps = 0;
    for (auto _ : state) {
        if (steps++ % 150 == 0) {
            state.PauseTiming();
            pile.reset();
            pile = std::make_unique<Pile>();
            state.ResumeTiming();
        }
        pile->step();
    }
    state.counters["steps/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Step1000FallingBodies)->Unit(benchmark::kMillisecond);

// The same bodies 12 s after the drop, lying in heaps on the floor (the spheres still roll, the boxes
// that have come to rest sleep).
void BM_Step1000LyingBodies(benchmark::State& state) {
    Pile pile;
    for (int i = 0; i < 600; ++i)
        pile.step();
    for (auto _ : state)
        pile.step();
    state.counters["steps/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Step1000LyingBodies)->Unit(benchmark::kMicrosecond);

// Rays from above the floor in a fan of directions, unlimited in length, against every layer, through
// the bodies lying on the floor.
void BM_Raycast1000Bodies(benchmark::State& state) {
    Pile pile;
    for (int i = 0; i < 600; ++i)
        pile.step();
    int n = 0, hits = 0;
    RaycastHit hit;
    for (auto _ : state) {
        const float a = static_cast<float>(n % 360) * 0.0174533f;
        const Vec3 origin(static_cast<float>(n % 17) - 8.0f, 3.0f, static_cast<float>(n % 13) - 6.0f);
        const Vec3 dir(std::cos(a), -0.6f, std::sin(a));
        hits += pile.physics.raycast(origin, dir, hit) ? 1 : 0;
        ++n;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["rays/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["hit share"] = static_cast<double>(hits) / std::max(1, n);
}
BENCHMARK(BM_Raycast1000Bodies);

}  // namespace
