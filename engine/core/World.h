#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/ComponentKinds.h"
#include "engine/core/FrameHook.h"
#include "engine/core/Logger.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

class Camera;
class SceneObject;

// One run of the program: clock, log, random generator, scenes, project settings and the services
// that later layers install (physics, audio, rendering, the type registry).
class World {
public:
    explicit World(std::unique_ptr<Clock> clock = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Logger& log() { return log_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    SceneManager& scenes() { return scenes_; }
    ProjectSettings& project() { return project_; }
    Clock& clock() { return *clock_; }
    ComponentKinds& componentKinds() { return kinds_; }

    Reflection* reflection() const { return reflection_; }
    void setReflection(Reflection* reflection) { reflection_ = reflection; }

    // Services owned by the world, one per type; destroyed after the scene, in reverse order.
    template <class S>
    S& addService(std::unique_ptr<S> service) {
        S& ref = *service;
        services_.push_back({std::type_index(typeid(S)), std::shared_ptr<void>(std::move(service))});
        return ref;
    }
    template <class S>
    S* service() const {
        for (const auto& [type, ptr] : services_)
            if (type == std::type_index(typeid(S))) return static_cast<S*>(ptr.get());
        return nullptr;
    }

    // Called at its phase of every frame (the physics phase: once per fixed step, with the step), at its
    // place within the phase (HookOrder); hooks of one place run in the order they were added.
    void addFrameHook(FramePhase phase, int order, std::function<void(float)> hook);

    // Called when a live object, and everything under it, is about to leave the active scene (deactivated,
    // moved under an inactive parent, destroyed, unloaded), before any of its components' onDisable; the
    // object is still active then. Services that hold on to an object (the gaze target) let go here.
    void addDeactivationListener(std::function<void(SceneObject&)> listener);
    void objectDeactivating(SceneObject& root);

    // A run-wide static field: its reset runs now, and again when this world ends, after its dispose step
    // (for statics that hold a native handle). Each new world so starts a fresh run.
    void addRunStatic(std::function<void()> reset, std::function<void()> dispose = {});

    // One frame, in the engine's order: input and tracking, start, physics steps (fixedUpdate, step,
    // triggers), update, timed sequences, animation, lateUpdate, render, end of frame.
    void step();
    void runFrames(int count);
    // Runs frames until time() has reached t (seconds since the run began).
    void runUntil(double t);

    // Asks for the end of the run (a device closed the application): the program's loop stops once the
    // frame it was asked in is over.
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    void runHooks(FramePhase phase, float arg);

    std::unique_ptr<Clock> clock_;
    Logger log_;
    Time time_;
    Random random_;
    ProjectSettings project_;
    Reflection* reflection_ = nullptr;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> services_;
    std::vector<FrameHook> hooks_;
    std::vector<std::function<void(SceneObject&)>> deactivationListeners_;
    std::vector<std::pair<std::function<void()>, std::function<void()>>> statics_;
    ComponentKinds kinds_;
    SceneManager scenes_;
    double physicsAccumulator_ = 0.0;
    double clockTime_ = 0.0;
    bool quitRequested_ = false;
};
