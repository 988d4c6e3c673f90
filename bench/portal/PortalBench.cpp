// The portal meditation headless: the whole ~300 s meditation at 72 frames per second as `./dev run` plays
// it (the session file with its timeline, watches and expectations), the same in the world alone (engine,
// physics and every component of the scene) with the heap allocations of steady frames in its phases, and
// beside it steady frames of the orb scene.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ostream>
#include <streambuf>

#include "app/Session.h"
#include "app/SessionRun.h"
#include "app/Startup.h"
#include "bench/common/HeapCount.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/SimulatedClock.h"
#include "engine/core/World.h"
#include "practices/PortalManager.h"

namespace {

std::unique_ptr<World> load(const char* scene) {
    StartOptions start;
    start.clock = std::make_unique<SimulatedClock>(72.0);
    std::unique_ptr<World> world = startWorld(std::move(start));
    world->scenes().setActiveScene(SceneLoader(*world).loadFile(scene));
    return world;
}

// Allocations per frame over the frames from `from` to `to` seconds.
double allocationsPerFrame(World& world, double from, double to) {
    world.runUntil(from);
    const long long before = heapAllocations();
    const auto frames = world.time().frameCount();
    world.runUntil(to);
    return static_cast<double>(heapAllocations() - before) /
           static_cast<double>(world.time().frameCount() - frames);
}

// The whole meditation: the hands rest on the ceiling from the start, as the scene places them.
void BM_PortalMeditation(benchmark::State& state) {
    double opening = 0, ceremony = 0, closed = 0, frames = 0;
    for (auto _ : state) {
        std::unique_ptr<World> world = load("scenes/portal.json");
        opening = allocationsPerFrame(*world, 1.0, 6.5);     // two beams on the ceiling
        ceremony = allocationsPerFrame(*world, 10.0, 55.0);  // beams off, the companion waits
        allocationsPerFrame(*world, 55.0, 290.0);            // the rest, up to the end objects
        closed = allocationsPerFrame(*world, 295.0, 300.0);  // the end objects shown
        frames += static_cast<double>(world->time().frameCount());
        benchmark::DoNotOptimize(PortalManager::_volume);
    }
    state.counters["allocs/frame opening"] = opening;
    state.counters["allocs/frame ceremony"] = ceremony;
    state.counters["allocs/frame closed"] = closed;
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PortalMeditation)->Unit(benchmark::kMillisecond)->UseRealTime();

// The session file as `./dev run` plays it, its timeline printed to nowhere.
void BM_PortalMeditationSession(benchmark::State& state) {
    const Session session = Session::parse(
        readJsonFile(STILLROOM_CONTENT_DIR "/sessions/portal-meditation.json", "portal-meditation.json"),
        "portal-meditation.json");
    NullStreamBuffer buffer;
    std::ostream out(&buffer);
    double frames = 0;
    int failed = 0;
    for (auto _ : state) {
        StartOptions start;
        start.clock = std::make_unique<SimulatedClock>(session.fps);
        std::unique_ptr<World> world = startWorld(std::move(start));
        SessionRun run(session, *world, out);
        while (!run.done())
            run.frame();
        failed += run.finish();
        frames += static_cast<double>(world->time().frameCount());
    }
    if (failed) state.SkipWithError("an expectation of the session failed");
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PortalMeditationSession)->Unit(benchmark::kMillisecond)->UseRealTime();

// The orb scene with the hands at rest: steady frames.
void BM_OrbSceneFrame(benchmark::State& state) {
    std::unique_ptr<World> world = load("scenes/orb.json");
    world->runFrames(72);
    const long long before = heapAllocations();
    for (auto _ : state)
        world->step();
    state.counters["allocs/frame"] = static_cast<double>(heapAllocations() - before) /
                                     static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OrbSceneFrame);

}  // namespace
