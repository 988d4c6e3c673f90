/*
 * Builds a scene object around its transform, numbers the components that join it and passes
 * events on to them. Changes of activity or parent go to Scene::refreshActivity, which settles
 * what wakes and what sleeps.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    t->setTypeName("Transform");
    transform_ = t.get();
    adopt(*t);
    components_.push_back(std::move(t));
}

SceneObject::~SceneObject() {
    for (auto& c : components_)
        c->markDestroyed();
}

void SceneObject::setActive(bool active) {
    if (active == activeSelf_) return;
    // Under an inactive parent only this flag changes; the object wakes once the parent is active.
    activeSelf_ = active;
    scene_->refreshActivity(*this);
}

std::string SceneObject::path() const {
    std::string p = name_;
    for (Transform* t = transform_->parent(); t; t = t->parent())
        p = t->gameObject().name() + "/" + p;
    return p;
}

ComponentKinds& SceneObject::kinds() const {
    return scene_->world().componentKinds();
}

void SceneObject::adopt(Component& c) {
    c.object_ = this;
    c.serial_ = scene_->nextSerial();
    // typeid on the reference gives the derived class, so lookups by type see what the component
    // really is.
    c.classNumber_ = kinds().classOf(typeid(c));
}

Component* SceneObject::addComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // Must come before registerLive, whose awake may use the owner and look up components by class
    // number.
    adopt(*c);
    components_.push_back(std::move(component));
    if (live_) scene_->registerLive(*c);
    return c;
}

void SceneObject::hierarchyChanged() {
    scene_->refreshActivity(*this);
}

template <class F>
void SceneObject::forEachActiveComponent(F&& f) const {
    if (!activeInHierarchy_) return;
    // Indexed because a handler may add components, which can move the vector's storage.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (!c.isActiveAndEnabled() || !c.awoken_) continue;
        scene_->guarded(c, "event", [&] { f(c); });
        // A handler may have switched the object off; the remaining components then don't hear the
        // event.
        if (!activeInHierarchy_) return;
    }
}

template <class F>
void SceneObject::forEachAwakeComponent(F&& f) const {
    if (!activeInHierarchy_) return;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        // Unlike forEachActiveComponent, this doesn't ask whether the component is enabled, only
        // that it awoke and isn't destroyed.
        if (c.destroyed_ || !c.awoken_) continue;
        scene_->guarded(c, "event", [&] { f(c); });
        if (!activeInHierarchy_) return;
    }
}

void SceneObject::sendTriggerEnter(Collider& other) {
    forEachActiveComponent([&](Component& c) { c.triggerEnter(other); });
}
void SceneObject::sendTriggerStay(Collider& other) {
    forEachActiveComponent([&](Component& c) { c.triggerStay(other); });
}
void SceneObject::sendTriggerExit(Collider& other) {
    forEachActiveComponent([&](Component& c) { c.triggerExit(other); });
}
void SceneObject::sendGazeEnter() {
    forEachAwakeComponent([](Component& c) { c.gazeEnter(); });
}
void SceneObject::sendGazeExit() {
    forEachAwakeComponent([](Component& c) { c.gazeExit(); });
}
void SceneObject::sendAnimatorIK(int layer) {
    forEachActiveComponent([&](Component& c) { c.animatorIK(layer); });
}
