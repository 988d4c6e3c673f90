#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/SimulatedClock.h"

World::World(std::unique_ptr<Clock> clock)
    : clock_(clock ? std::move(clock) : std::make_unique<SimulatedClock>()), scenes_(*this) {
    log_.setClock(&clockTime_);
}

World::~World() {
    scenes_.unload();
    // Statics let go of what they hold while the services they may need are still there.
    for (auto it = statics_.rbegin(); it != statics_.rend(); ++it) {
        if (it->second) it->second();
        it->first();
    }
    while (!services_.empty())
        services_.pop_back();
}

void World::addFrameHook(FramePhase phase, int order, std::function<void(float)> hook) {
    auto at = std::find_if(hooks_.begin(), hooks_.end(),
                           [&](const FrameHook& h) { return h.phase == phase && h.order > order; });
    hooks_.insert(at, FrameHook{phase, order, std::move(hook)});
}

void World::addDeactivationListener(std::function<void(SceneObject&)> listener) {
    deactivationListeners_.push_back(std::move(listener));
}

void World::objectDeactivating(SceneObject& root) {
    for (auto& listener : deactivationListeners_)
        listener(root);
}

void World::addRunStatic(std::function<void()> reset, std::function<void()> dispose) {
    reset();
    statics_.emplace_back(std::move(reset), std::move(dispose));
}

void World::runHooks(FramePhase phase, float arg) {
    for (auto& h : hooks_)
        if (h.phase == phase) h.run(arg);
}

void World::step() {
    double frame = std::min(clock_->nextFrame(), static_cast<double>(Time::kMaxDeltaTime));
    if (frame < 0.0) frame = 0.0;
    ++time_.frameCount_;
    time_.deltaTime_ = static_cast<float>(frame);
    time_.time_ += frame;
    clockTime_ = time_.time_;
    time_.fixedDeltaTime_ = project_.fixedTimestep > 0.0f ? project_.fixedTimestep : 0.02f;

    // 1. Input and tracking, messages from outside the loop.
    runHooks(FramePhase::Input, time_.deltaTime_);
    scenes_.deliverMessages();
    Scene* scene = scenes_.activeScene();

    // 2. Start of components created or enabled since the last frame.
    if (scene) scene->runStarts();

    // 3. Physics steps.
    physicsAccumulator_ += frame;
    const double fixed = time_.fixedDeltaTime_;
    while (physicsAccumulator_ + 1e-9 >= fixed) {
        physicsAccumulator_ -= fixed;
        time_.inFixedStep_ = true;
        float frameDelta = time_.deltaTime_;
        time_.deltaTime_ = time_.fixedDeltaTime_;
        if ((scene = scenes_.activeScene())) scene->runMoment(Moment::FixedUpdate);
        runHooks(FramePhase::Physics, time_.fixedDeltaTime_);
        time_.deltaTime_ = frameDelta;
        time_.inFixedStep_ = false;
    }

    // 4-7. Update, timed sequences, animation, late update.
    if ((scene = scenes_.activeScene())) scene->runMoment(Moment::Update);
    if ((scene = scenes_.activeScene())) scene->sequences().resume();
    runHooks(FramePhase::Animation, time_.deltaTime_);
    if ((scene = scenes_.activeScene())) scene->runMoment(Moment::LateUpdate);

    // 8. Cameras render (the render service calls beforeRender / afterRender per camera).
    runHooks(FramePhase::Render, time_.deltaTime_);

    // 9. End of frame: destroys that fall due, then a requested scene load.
    if ((scene = scenes_.activeScene())) scene->endFrame();
    scenes_.applyPendingLoad();
}

void World::runFrames(int count) {
    for (int i = 0; i < count; ++i)
        step();
}

void World::runUntil(double t) {
    while (time_.time_ + 1e-9 < t)
        step();
}
