// Frames per second of a scene of 1,000 objects, each with a component that overrides update and
// lateUpdate, and with a few timed sequences waiting.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

// Counts heap allocations, to show that a steady-state frame makes none.
static long long allocations = 0;

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

class Probe : public Behaviour {
public:
    float value = 0.0f;
    int frames = 0;

protected:
    void update() override { value += time().deltaTime(); }
    void lateUpdate() override { ++frames; }
};

class Waiter : public Component {
protected:
    void start() override { run(loop()); }

private:
    Sequence loop() {
        while (true)
            co_await seconds(0.5);
    }
};

void BM_Frame1000Objects(benchmark::State& state) {
    World world;
    Scene& scene = world.scenes().createScene("bench");
    for (int i = 0; i < 1000; ++i) {
        SceneObject* obj = scene.createObject("probe " + std::to_string(i));
        obj->addComponent<Probe>();
        if (i % 10 == 0) obj->addComponent<Waiter>();
    }
    world.runFrames(10);  // past start and the first visits that drop unused moments
    long long before = allocations;
    for (auto _ : state)
        world.step();
    state.counters["allocs/frame"] = static_cast<double>(allocations - before) /
                                     static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Frame1000Objects);

}  // namespace
