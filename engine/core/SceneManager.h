#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"

class World;

// Holds the active scene; loads scenes of the build list by index at the end of the frame.
class SceneManager {
public:
    // Builds a scene from its file; roots it holds (Scene::holdRoot) wake only once the old scene is gone.
    using Loader = std::function<std::unique_ptr<Scene>(World&, const std::string& path, int buildIndex)>;

    explicit SceneManager(World& world) : world_(world) {}
    ~SceneManager();

    Scene* activeScene() const { return scene_.get(); }
    // Counts the scenes made active so far: it changes with every load, also when the new scene takes
    // the old one's place in memory.
    std::uint64_t generation() const { return generation_; }
    // Replaces the active scene at once (tests and start-up); the old one is unloaded first.
    Scene& setActiveScene(std::unique_ptr<Scene> scene);
    // An empty scene, made active at once.
    Scene& createScene(std::string name);

    // Requests a load of the build list's scene; the whole scene is replaced at the end of the frame.
    void loadScene(int buildIndex);
    bool loadPending() const { return pending_ >= 0; }
    // Runs a requested load; false with a log error when the index or the file is bad (the current scene
    // then stays).
    bool applyPendingLoad();
    // Loads now (start-up). Errors from the loader propagate.
    Scene& loadNow(int buildIndex);

    void setLoader(Loader loader) { loader_ = std::move(loader); }
    void unload();

    // Calls the method on every component of the first active object with that name that has it.
    bool sendMessage(std::string_view objectName, std::string_view method, const MethodArg& arg);
    // Queues a message for the start of the next frame (messages from outside the main loop). Safe to call
    // from any thread; everything else here belongs to the main thread.
    void postMessage(std::string objectName, std::string method, MethodArg arg);
    // Sends the messages queued before this call, in the order they were queued; messages queued while
    // they are delivered wait for the next call.
    void deliverMessages();

private:
    struct Message {
        std::string object;
        std::string method;
        MethodArg arg;
    };
    World& world_;
    std::unique_ptr<Scene> scene_;
    Loader loader_;
    int pending_ = -1;
    std::uint64_t generation_ = 0;
    std::mutex messagesMutex_;
    std::vector<Message> messages_;  // guarded by messagesMutex_
};
