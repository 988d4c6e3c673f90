#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentKinds.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class Scene;

// A named object of a scene: a transform, components, a tag and a layer.
class SceneObject : public Object {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    // Active itself, under active parents, and part of the live scene (templates never are).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool isLive() const { return live_; }

    Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }
    // The path of names from the scene root, "Room/Ceiling".
    std::string path() const;

    // Adds a component; on a live active object it wakes at once (awake, onEnable).
    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        addComponent(std::move(c));
        return raw;
    }
    Component* addComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Lookups on active objects only, the object itself first, then children depth first in order.
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren() const;
    template <class T>
    std::vector<T*> getComponentsInChildren() const;
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out) const;
    template <class T>
    T* getComponentInParent() const;
    // The same lookups regardless of activity (engine use: loading, copying).
    template <class T>
    T* findComponent() const;

    // Event moments, sent to the active and enabled components of this object.
    void sendTriggerEnter(Collider& other);
    void sendTriggerStay(Collider& other);
    void sendTriggerExit(Collider& other);
    void sendAnimatorIK(int layer);
    // The gaze notifications reach every component of an active object, switched off or not (a gaze
    // target that has switched itself off still hears where the gaze is).
    void sendGazeEnter();
    void sendGazeExit();

private:
    friend class Scene;
    friend class Transform;
    void hierarchyChanged();
    template <class F>
    void forEachActiveComponent(F&& f) const;
    template <class F>
    void forEachAwakeComponent(F&& f) const;
    ComponentKinds& kinds() const;
    void adopt(Component& c);  // numbers a component joining this object
    // The first live component of this object that is a T, by the row of answers for T.
    template <class T>
    T* firstOf(ComponentKinds::Row* row) const;
    template <class T>
    T* firstInChildren(ComponentKinds::Row* row) const;
    template <class T>
    void allInChildren(ComponentKinds::Row* row, std::vector<T*>& out) const;
    template <class T>
    ComponentKinds::Row* rowFor() const;

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool live_ = false;
    bool destroyed_ = false;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
ComponentKinds::Row* SceneObject::rowFor() const {
    if constexpr (std::is_base_of_v<Component, T>)
        return &kinds().rowFor(typeid(T));
    else
        return nullptr;  // an interface: asked of each component in turn
}

template <class T>
T* SceneObject::firstOf(ComponentKinds::Row* row) const {
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        if constexpr (std::is_base_of_v<Component, T>) {
            if (ComponentKinds::is<T>(*row, *c, c->classNumber_)) return static_cast<T*>(c.get());
        } else if (auto* t = dynamic_cast<T*>(c.get())) {
            return t;
        }
    }
    return nullptr;
}

template <class T>
T* SceneObject::firstInChildren(ComponentKinds::Row* row) const {
    if (!activeInHierarchy_) return nullptr;
    if (T* t = firstOf<T>(row)) return t;
    for (Transform* child : transform_->children())
        if (T* t = child->gameObject().firstInChildren<T>(row)) return t;
    return nullptr;
}

template <class T>
void SceneObject::allInChildren(ComponentKinds::Row* row, std::vector<T*>& out) const {
    if (!activeInHierarchy_) return;
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        if constexpr (std::is_base_of_v<Component, T>) {
            if (ComponentKinds::is<T>(*row, *c, c->classNumber_)) out.push_back(static_cast<T*>(c.get()));
        } else if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
        }
    }
    for (Transform* child : transform_->children())
        child->gameObject().allInChildren<T>(row, out);
}

template <class T>
T* SceneObject::findComponent() const {
    return firstOf<T>(rowFor<T>());
}

template <class T>
T* SceneObject::getComponent() const {
    return activeInHierarchy_ ? findComponent<T>() : nullptr;
}

template <class T>
T* SceneObject::getComponentInChildren() const {
    return activeInHierarchy_ ? firstInChildren<T>(rowFor<T>()) : nullptr;
}

template <class T>
void SceneObject::getComponentsInChildren(std::vector<T*>& out) const {
    if (activeInHierarchy_) allInChildren<T>(rowFor<T>(), out);
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren() const {
    std::vector<T*> out;
    getComponentsInChildren<T>(out);
    return out;
}

template <class T>
T* SceneObject::getComponentInParent() const {
    ComponentKinds::Row* row = rowFor<T>();
    for (Transform* t = transform_; t; t = t->parent()) {
        const SceneObject& o = t->gameObject();
        if (!o.activeInHierarchy_) continue;
        if (T* found = o.firstOf<T>(row)) return found;
    }
    return nullptr;
}

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}
template <class T>
T* Component::getComponentInChildren() const {
    return object_->getComponentInChildren<T>();
}
template <class T>
std::vector<T*> Component::getComponentsInChildren() const {
    return object_->getComponentsInChildren<T>();
}
template <class T>
T* Component::getComponentInParent() const {
    return object_->getComponentInParent<T>();
}
