/*
 * Owns the active scene, decides when it is replaced, and passes named messages to its components.
 * loadScene only records an index; applyPendingLoad later does the work through loadNow. Posted
 * messages collect in a queue under a mutex until deliverMessages sends them.
 */
#include "engine/core/SceneManager.h"

#include <stdexcept>

#include "engine/core/World.h"

SceneManager::~SceneManager() {
    unload();
}

Scene& SceneManager::setActiveScene(std::unique_ptr<Scene> scene) {
    unload();
    scene_ = std::move(scene);
    ++generation_;
    return *scene_;
}

Scene& SceneManager::createScene(std::string name) {
    return setActiveScene(std::make_unique<Scene>(world_, std::move(name)));
}

void SceneManager::loadScene(int buildIndex) {
    // A later request before the load replaces an earlier one, and a negative index cancels it.
    pending_ = buildIndex;
}

bool SceneManager::applyPendingLoad() {
    if (pending_ < 0) return true;
    int index = pending_;
    // Cleared first, so a failed load isn't tried again and a request made while the new scene
    // wakes is kept.
    pending_ = -1;
    try {
        loadNow(index);
        return true;
    } catch (const std::exception& e) {
        world_.log().error(std::string("scene load failed: ") + e.what());
        return false;
    }
}

Scene& SceneManager::loadNow(int buildIndex) {
    const auto& list = world_.project().scenes;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size()))
        throw std::runtime_error("no scene at build index " + std::to_string(buildIndex) +
                                 " (the build list has " + std::to_string(list.size()) + ")");
    if (!loader_) throw std::runtime_error("no scene loader installed");
    // The new scene is built first, without waking, so a missing or bad file leaves the current scene
    // running; then the old scene goes (its onDisable / onDestroy) and the new one wakes.
    std::unique_ptr<Scene> scene = loader_(world_, list[static_cast<size_t>(buildIndex)], buildIndex);
    scene->setBuildIndex(buildIndex);
    unload();
    scene_ = std::move(scene);
    ++generation_;
    scene_->wakeHeld();
    return *scene_;
}

void SceneManager::unload() {
    if (!scene_) return;
    scene_->unload();
    scene_.reset();
}

bool SceneManager::sendMessage(std::string_view objectName, std::string_view method, const MethodArg& arg) {
    Reflection* reflection = world_.reflection();
    if (!scene_ || !reflection) return false;
    SceneObject* target = scene_->findActive(objectName);
    if (!target) return false;
    bool delivered = false;
    // Indexed because a called method may add components to the target.
    for (size_t i = 0; i < target->components().size(); ++i) {
        Component& c = *target->components()[i];
        if (!reflection->hasMethod(c, method)) continue;
        // callMethod stands left of the || so that it runs even when an earlier component has
        // already taken the message.
        scene_->guarded(c, "message",
                        [&] { delivered = reflection->callMethod(c, method, arg) || delivered; });
    }
    return delivered;
}

void SceneManager::postMessage(std::string objectName, std::string method, MethodArg arg) {
    std::lock_guard lock(messagesMutex_);
    messages_.push_back({std::move(objectName), std::move(method), std::move(arg)});
}

void SceneManager::deliverMessages() {
    std::vector<Message> pending;
    {
        // The lock covers only the swap: a called method may post a message itself, which would
        // lock the same mutex again.
        std::lock_guard lock(messagesMutex_);
        pending.swap(messages_);
    }
    for (auto& m : pending)
        sendMessage(m.object, m.method, m.arg);
}
