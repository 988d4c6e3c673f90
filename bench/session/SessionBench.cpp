// Frames per second and heap allocations of `stillroom run` frames: the orb scene with its tracks, watches
// and pending expectations, once the hands hold still (a steady frame), and over a whole session file.
#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>

#include "app/Session.h"
#include "app/SessionRun.h"
#include "app/Startup.h"
#include "bench/common/HeapCount.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/SimulatedClock.h"
#include "engine/core/World.h"

namespace {

// One pump of the hands (the orb is spawned and charged), then they rest from 6 s on.
const char* kSteady = R"({
  "scene": "scenes/orb.json", "fps": 72, "duration": 1000,
  "tracks": {
    "Main Camera": [ { "t": 0, "position": [0, 1.6, 0], "rotation": [0, 0, 0] } ],
    "LeftHand": [ { "t": 0, "position": [-0.25, 1.0, 0.3] }, { "t": 1.0, "position": [-0.05, 2.3, 0.3] },
                  { "t": 5.0, "position": [-0.05, 1.0, 0.3] }, { "t": 6.0, "position": [-0.25, 1.0, 0.3] } ],
    "RightHand": [ { "t": 0, "position": [0.25, 1.0, 0.3] }, { "t": 1.0, "position": [0.05, 2.3, 0.3] },
                   { "t": 5.0, "position": [0.05, 1.0, 0.3] }, { "t": 6.0, "position": [0.25, 1.0, 0.3] } ] },
  "watch": [ { "object": "Pump", "component": "Shield", "field": "phase" },
             { "object": "Pump", "component": "Shield", "field": "volume" },
             { "object": "Pump", "component": "Shield", "field": "number" },
             { "object": "Pump", "component": "Shield", "field": "current" },
             { "object": "Orb", "component": "Transform", "field": "position" },
             { "object": "Orb/Hum", "component": "AudioSource", "field": "volume" },
             { "object": "PumpAim" } ],
  "expect": [ { "object": "Pump", "component": "Shield", "field": "number", "equals": 1 },
              { "log": "Instance 2", "count": 0 } ] })";

// The order of the members matters. The stream writes into the buffer, and the run is given the
// session, the world and the stream, so each is declared after what it uses and destroyed before
// it.
struct Fixture {
    NullStreamBuffer buffer;
    std::ostream out{&buffer};
    Session session;
    std::unique_ptr<World> world;
    std::unique_ptr<SessionRun> run;

    // The session is parsed in the initialiser list because its frame rate is needed for the clock
    // before the world can start.
    explicit Fixture(const Json& doc) : session(Session::parse(doc, "bench session")) {
        StartOptions start;
        start.clock = std::make_unique<SimulatedClock>(session.fps);
        world = startWorld(std::move(start));
        run = std::make_unique<SessionRun>(session, *world, out);
    }
};

// Loading and the pump of the hands happen before the loop, so an iteration is exactly one frame
// of the run.
void BM_SteadySessionFrame(benchmark::State& state) {
    Fixture f(parseJsonText(kSteady, "bench session"));
    // The last key of the hand tracks is at 6 s. Running on to 8 s, about 576 frames at 72 per
    // second, leaves two seconds for the scene to settle.
    while (f.world->time().timeAsDouble() < 8.0)
        f.run->frame();
    // Read after the lead-in, so that allocations of start-up and of the moving hands do not
    // count.
    long long before = heapAllocations();
    for (auto _ : state)
        f.run->frame();
    // The lower bound of 1 keeps the division defined when the loop did not run.
    state.counters["allocs/frame"] = static_cast<double>(heapAllocations() - before) /
                                     static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SteadySessionFrame);

// The whole orb-phone session: frames that print a watch line allocate its text.
void BM_OrbPhoneSession(benchmark::State& state) {
    // Both totals grow over all iterations, so the result is a mean per frame over every session
    // played.
    long long frames = 0, allocated = 0;
    for (auto _ : state) {
        // A session is played to its end, so each iteration needs a fresh world and run. Setting
        // them up is part of the measured time, but not of the allocations, which are counted from
        // the next line on.
        Fixture f(readJsonFile(STILLROOM_CONTENT_DIR "/sessions/orb-phone.json", "orb-phone.json"));
        long long before = heapAllocations();
        while (!f.run->done()) {
            f.run->frame();
            ++frames;
        }
        // Taken before finish(), whose own allocations belong to no frame.
        allocated += heapAllocations() - before;
        benchmark::DoNotOptimize(f.run->finish());
    }
    // This divides by the frames played, not by the iterations: one iteration is a whole session
    // here.
    state.counters["allocs/frame"] =
        static_cast<double>(allocated) / static_cast<double>(std::max(1LL, frames));
}
BENCHMARK(BM_OrbPhoneSession)->Unit(benchmark::kMillisecond);

}  // namespace
