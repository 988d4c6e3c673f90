// Frames per second of a scene of 1,000 objects, each with a component that overrides update and
// lateUpdate, and with a few timed sequences waiting.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/common/HeapCount.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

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
    long long before = heapAllocations();
    for (auto _ : state)
        world.step();
    state.counters["allocs/frame"] = static_cast<double>(heapAllocations() - before) /
                                     static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Frame1000Objects);

// A component that, like the practices, looks up components in its hierarchy every frame and reads the
// world pose of a child that its parent moves.
class Looker : public Behaviour {
public:
    std::vector<Probe*> found;

protected:
    void update() override {
        found.clear();
        gameObject().getComponentsInChildren<Probe>(found);
        if (getComponent<Waiter>()) ++hits_;
        transform().setLocalPosition(transform().localPosition() + Vec3(0.0f, 0.0f, 0.001f));
        sum_ += transform().child(0)->position().z;
    }

private:
    int hits_ = 0;
    float sum_ = 0.0f;
};

// 100 groups of a parent and nine children, each with a probe: every parent searches its group.
void BM_FrameLookupsAndPoses(benchmark::State& state) {
    World world;
    Scene& scene = world.scenes().createScene("bench");
    for (int g = 0; g < 100; ++g) {
        SceneObject* parent = scene.createObject("group " + std::to_string(g));
        parent->addComponent<Probe>();
        for (int i = 0; i < 9; ++i) {
            SceneObject* child = scene.createObject("child", &parent->transform());
            child->addComponent<Probe>();
            child->transform().setLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
        }
        parent->addComponent<Looker>()->found.reserve(16);
    }
    world.runFrames(10);
    long long before = heapAllocations();
    for (auto _ : state)
        world.step();
    state.counters["allocs/frame"] = static_cast<double>(heapAllocations() - before) /
                                     static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameLookupsAndPoses);

// Looking an object up by name and by path in scenes of 1,000 to 420,000 objects (a session looks up each
// of its tracks, sets and watches every frame): the scene's name index makes it independent of the count.
void BM_FindInLargeScene(benchmark::State& state) {
    World world;
    Scene& scene = world.scenes().createScene("large");
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count / 2; ++i) {
        SceneObject* room = scene.createObject("Room " + std::to_string(i));
        scene.createObject("Lamp " + std::to_string(i), &room->transform());
    }
    const std::string name = "Lamp " + std::to_string(count / 2 - 1);
    const std::string path = "Room " + std::to_string(count / 2 - 1) + "/" + name;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.find(name));
        benchmark::DoNotOptimize(scene.find(path));
    }
}
BENCHMARK(BM_FindInLargeScene)->Arg(1000)->Arg(420000);

}  // namespace
