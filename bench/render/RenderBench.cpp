// Frame time of a portal-meditation-like room drawn offscreen at 1280 x 720 per eye (both eyes, the
// portal's view for each eye, particles, beams, labels), against the same scene's headless frame, and the
// draw calls of a frame. On a machine without a GPU the offscreen frame runs on Mesa's software
// rasteriser, so the ratio to the headless frame is the figure to compare.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/Startup.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/SimulatedClock.h"
#include "engine/core/World.h"
#include "engine/render/RenderService.h"
#include "engine/render/gl/GlRenderer.h"

namespace {

// Builds one scene object as JSON text. Position and colour are pasted in unquoted, so both must
// already be JSON arrays such as "[0, 0.8, 0.6]", and the name goes between quotes without
// escaping. At 80 particles a second living 2 s each, an emitter tends towards 160, below its
// limit of 200.
std::string particles(const std::string& name, const std::string& at, const std::string& color) {
    return R"({ "name": ")" + name + R"(", "position": )" + at +
           R"(, "components": [ { "type": "ParticleSystem", "startLifetime": 2, "startSpeed": 0.1,
             "startSize": 0.04, "startColor": )" +
           color + R"(, "maxParticles": 200, "emissionRate": 80, "shapeRadius": 0.12,
             "material": "materials/orb-particles.json" } ] })";
}

// The rotation is pasted in like the position, as a ready JSON array. The object ends without a
// comma, so roomScene() has to put the separators between walls.
std::string wall(const std::string& name, const std::string& at, const std::string& rotation) {
    return R"({ "name": ")" + name + R"(", "position": )" + at + R"(, "rotation": )" + rotation +
           R"(, "scale": [0.6, 1, 0.6], "components": [ { "type": "MeshRenderer", "mesh": "primitive:plane",
             "material": "materials/floor.json" } ] })";
}

// The room of the portal meditation: floor, four walls, the masked ceiling with the portal above it and
// its partner under a starry sky, the orb, seven chakras, two hand beams and a label.
std::string roomScene() {
    // The literal opens the "objects" array and ends with a comma after the label, so an object
    // must follow it directly. The portal names its partner by the id "sky", so that id and the
    // reference have to change together.
    std::string s =
        R"({ "settings": { "ambientIntensity": 0.5, "skybox": "materials/sky-dusk.json" }, "objects": [
      { "name": "Main Camera", "tag": "MainCamera", "position": [0, 1.6, 0], "rotation": [-20, 0, 0],
        "components": [ { "type": "Camera", "stereo": true, "fieldOfView": 90, "nearClipPlane": 0.05 } ] },
      { "name": "Lamp", "position": [0, 2.6, 0.5], "components": [ { "type": "Light", "intensity": 1.2, "range": 6 } ] },
      { "name": "Ceiling", "position": [0, 3, 0], "rotation": [0, 0, 180], "scale": [0.6, 1, 0.6],
        "components": [ { "type": "MeshRenderer", "mesh": "primitive:plane", "material": "materials/ceiling-mask.json" } ] },
      { "name": "Portal", "position": [0, 3.02, 0], "rotation": [90, 0, 0], "scale": [1.2, 1.2, 1.2],
        "components": [ { "type": "PortalSurface", "partner": { "ref": "sky" }, "maxRenderingDistance": 200 } ] },
      { "id": "sky", "name": "SkyPortal", "position": [0, 103, 0], "rotation": [90, 0, 0],
        "components": [ { "type": "PortalSurface", "maxRenderingDistance": 0 } ] },
      { "name": "Moon", "position": [2, 110, 3],
        "components": [ { "type": "MeshRenderer", "mesh": "primitive:sphere", "material": "materials/floor.json" } ] },
      { "name": "Beam L", "components": [ { "type": "LineRenderer", "positions": [[-0.25, 1, 0.3], [-0.1, 3, 0.2]],
        "startWidth": 0.04, "endWidth": 0.02, "material": "materials/beam.json" } ] },
      { "name": "Beam R", "components": [ { "type": "LineRenderer", "positions": [[0.25, 1, 0.3], [0.1, 3, 0.2]],
        "startWidth": 0.04, "endWidth": 0.02, "material": "materials/beam.json" } ] },
      { "name": "Label", "position": [0, 2, 2], "components": [ { "type": "Text", "text": "Chakra: 1: 0%", "fontSize": 20 } ] },
      )";
    // Each wall brings the comma after itself, and the orb closes this run without one, because
    // the loop below puts its comma in front.
    s += wall("Floor", "[0, 0, 0]", "[0, 0, 0]") + ",";
    s +=
        wall("North", "[0, 1.5, 3]", "[-90, 0, 0]") + "," + wall("South", "[0, 1.5, -3]", "[90, 0, 0]") + ",";
    s += wall("East", "[3, 1.5, 0]", "[0, 0, 90]") + "," + wall("West", "[-3, 1.5, 0]", "[0, 0, -90]") + ",";
    s += particles("Orb", "[0, 0.8, 0.6]", "[0.2, 0.5, 1, 1]");
    // The leading comma keeps the list valid for any number of chakras, including none. Heights
    // rise by 0.15 from 0.9 for i = 0 to 1.8 for i = 6.
    for (int i = 0; i < 7; ++i)
        s += "," + particles("Chakra " + std::to_string(i),
                             "[0, " + std::to_string(0.9 + 0.15 * i) + ", 1.5]", "[1, 0.6, 0.2, 1]");
    // Closes the array and then the root object, both opened in the first literal.
    return s + "] }";
}

std::unique_ptr<World> makeWorld(bool draw, bool singlePass = true) {
    StartOptions o;
    o.clock = std::make_unique<SimulatedClock>(72.0);
    o.backends.renderer = draw ? Backend::Real : Backend::Headless;
    o.render.eyeWidth = 1280;
    o.render.eyeHeight = 720;
    o.render.singlePassStereo = singlePass;
    o.render.countCalls = true;
    auto world = startWorld(std::move(o));
    world->scenes().setActiveScene(SceneLoader(*world).loadText(roomScene(), "scenes/bench-room.json"));
    world->runFrames(72);  // particles fill up
    return world;
}

// Mean time of a frame without drawing, taken over 2000 frames in a world of its own, which is
// gone again when the function returns.
double headlessFrameSeconds() {
    auto world = makeWorld(false);
    const int n = 2000;
    // The clock is read after makeWorld(), so start-up, loading and warm-up stay out of the mean.
    auto t0 = std::chrono::steady_clock::now();
    world->runFrames(n);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / n;
}

void BM_RoomFrameHeadless(benchmark::State& state) {
    auto world = makeWorld(false);
    for (auto _ : state)
        world->step();
}
BENCHMARK(BM_RoomFrameHeadless)->Unit(benchmark::kMicrosecond);

// Argument 1: single-pass stereo (both eyes in each draw); 0: the previous way, a pass per eye.
void BM_RoomFrameOffscreen1280x720PerEye(benchmark::State& state) {
    const double headless = headlessFrameSeconds();
    auto world = makeWorld(true, state.range(0) == 1);
    auto& r = static_cast<GlRenderer&>(*world->service<RenderService>());
    double seconds = 0.0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        world->step();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double frame = seconds / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    const GlState::Counts& calls = r.frameCalls();
    state.counters["draw_calls"] = calls.drawCalls;
    state.counters["state_changes"] = calls.stateChanges;
    state.counters["uniform_uploads"] = calls.uniformUploads;
    state.counters["buffer_uploads"] = calls.bufferUploads;
    state.counters["ratio_to_headless"] = frame / headless;
}
BENCHMARK(BM_RoomFrameOffscreen1280x720PerEye)
    ->ArgName("single_pass")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace
