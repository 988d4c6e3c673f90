#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Moment.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneSettings.h"
#include "engine/core/SequenceRunner.h"

class World;

// One loaded scene: owns its objects (live ones and templates), runs their moments in scene order
// (creation order) and keeps their timed sequences.
class Scene {
public:
    Scene(World& world, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    World& world() const { return world_; }
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    void setBuildIndex(int index) { buildIndex_ = index; }

    // A live object, active, at the root or under parent; it wakes at once.
    SceneObject* createObject(std::string name, Transform* parent = nullptr);
    // An object that is not live yet: no moments run on it until makeLive (loading, copying, templates).
    SceneObject* createDormant(std::string name, Transform* parent = nullptr);
    // Makes a dormant hierarchy part of the live scene and wakes its active objects in order.
    void makeLive(SceneObject& root);
    void addTemplate(SceneObject& root) { templates_.push_back(&root); }
    // A dormant root that wakes with wakeHeld(): a scene built in full before the one it replaces goes.
    void holdRoot(SceneObject& root) { held_.push_back(&root); }
    void wakeHeld();
    const std::vector<SceneObject*>& templates() const { return templates_; }

    // Root objects of the live scene, in order.
    std::vector<SceneObject*> rootObjects() const;
    // An object by a path of names from the root ("Room/Ceiling") or by a name unique in the scene;
    // active and inactive live objects are found, templates are not. Names are looked up in the scene's
    // index, not by a scan of every object.
    SceneObject* find(std::string_view path) const;
    // The first live active object with this name, in scene order.
    SceneObject* findActive(std::string_view name) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

    // Destroys an object (with its children) or a component at the end of the frame in which
    // the delay has passed.
    void destroy(Object& target, double delay = 0.0);
    // Destroys everything now, running onDisable and onDestroy (scene unload).
    void unload();
    // True while unload runs.
    bool unloading() const { return unloading_; }

    SequenceRunner& sequences() { return sequences_; }

    // Frame steps, called by World::step.
    void runStarts();
    void runMoment(Moment moment);
    void runCameraMoment(Moment moment, Camera& camera);
    void endFrame();

    // Calls a moment of one component, logging what it throws with the object and component.
    template <class F>
    void guarded(Component& c, const char* moment, F&& call);

    // The scene file's settings: lighting and sky.
    SceneSettings settings;

    // Numbers for scene order (components as they are added) and for transform changes.
    std::uint64_t nextSerial() { return ++serials_; }
    // The latest serial handed out: equal values mean that no component was added since.
    std::uint64_t serial() const { return serials_; }
    std::uint64_t nextPoseStamp() { return ++poseStamps_; }
    // The latest transform change in this scene: equal values mean that no transform was written since.
    std::uint64_t poseStamp() const { return poseStamps_; }

private:
    friend class SceneObject;
    friend class Behaviour;
    // The objects of a name (live or not), in scene order.
    const std::vector<SceneObject*>& named(std::string_view name) const;
    void renamed(SceneObject& obj, const std::string& previous);
    void registerLive(Component& c);
    void refreshActivity(SceneObject& root);
    void wake(SceneObject& obj);
    void sleep(SceneObject& obj);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void queueStart(Component& c);
    void destroyNow(SceneObject& obj);
    void destroyComponentNow(Component& c);
    void collectDestroyed();
    void reportException(Component& c, const char* moment, const char* what);
    // Calls one per-frame moment on every started, active and enabled component in scene order; a
    // component whose class does not override it is dropped at the end of the frame.
    template <class F>
    void visitMoment(Moment moment, F&& call);

    struct PendingDestroy {
        std::shared_ptr<Object*> target;
        double due;
    };

    World& world_;
    std::string name_;
    int buildIndex_ = -1;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::map<std::string, std::vector<SceneObject*>, std::less<>> byName_;
    std::vector<SceneObject*> templates_;
    std::vector<SceneObject*> held_;
    std::vector<Component*> moments_[kMomentCount];
    std::vector<Component*> pendingStart_;
    std::vector<PendingDestroy> pendingDestroy_;
    SequenceRunner sequences_;
    std::uint64_t serials_ = 0;
    std::uint64_t poseStamps_ = 0;
    bool garbage_ = false;
    bool unloading_ = false;
};

template <class F>
void Scene::visitMoment(Moment moment, F&& call) {
    auto& list = moments_[static_cast<int>(moment)];
    const std::uint32_t bit = momentBit(moment);
    const size_t n = list.size();  // components added during the visit wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if ((c->skipped_ & bit) || !c->started_ || !c->isActiveAndEnabled()) continue;
        guarded(*c, momentName(moment), [&] { call(*c); });
        if (c->skipped_ & bit) garbage_ = true;
    }
}

template <class F>
void Scene::guarded(Component& c, const char* moment, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        reportException(c, moment, e.what());
    } catch (...) {
        reportException(c, moment, "unknown exception");
    }
}
