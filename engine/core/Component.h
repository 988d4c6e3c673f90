#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Moment.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

class Camera;
class Collider;
class Enrolment;
class Logger;
class Random;
class Scene;
class SceneObject;
class Time;
class Transform;
class World;

// A part of a scene object. Subclasses override only the moments they use; every moment is called by
// the engine in the frame order of World::step. Overrides must not call the base moment.
class Component : public Object {
public:
    ~Component() override;

    SceneObject& gameObject() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;
    World& world() const;
    Logger& log() const;
    const Time& time() const;
    Random& random() const;

    // The registered type name (empty for unregistered types).
    const std::string& typeName() const { return typeName_; }
    void setTypeName(std::string name) { typeName_ = std::move(name); }

    // Behaviours can be switched off; plain components are always enabled.
    virtual bool enabledSelf() const { return true; }
    bool isActiveAndEnabled() const;

    // The component's place in scene order: components are numbered as they are added to objects.
    std::uint64_t serial() const { return serial_; }
    // The service a component of this class belongs to, if one is installed: the component enrols with it
    // when it is enabled in the live scene and leaves when it is disabled or destroyed.
    virtual Enrolment* enrolment() const { return nullptr; }

    // Timed sequences owned by this component: the first step runs at once; all of them end when
    // the object is destroyed or deactivated.
    SequenceHandle run(Sequence sequence);
    void stopAllSequences();

    // A live copy of an object (a template or a live one) with its children and components, under parent
    // or at the scene root; nullptr with a log error when no type registry is installed.
    SceneObject* instantiate(const SceneObject& original, Transform* parent = nullptr) const;
    // Destroys an object or a component at the end of the frame in which the delay has passed.
    void destroy(Object& target, double delay = 0.0) const;

    // Lookups on active objects only: the object itself first, then its children depth first.
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren() const;
    template <class T>
    std::vector<T*> getComponentsInChildren() const;
    template <class T>
    T* getComponentInParent() const;

    // Moments (called by the engine).
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() { skipped_ |= momentBit(Moment::FixedUpdate); }
    virtual void update() { skipped_ |= momentBit(Moment::Update); }
    virtual void lateUpdate() { skipped_ |= momentBit(Moment::LateUpdate); }
    virtual void animatorIK(int /*layer*/) {}
    virtual void beforeRender(Camera& /*camera*/) { skipped_ |= momentBit(Moment::BeforeRender); }
    virtual void afterRender(Camera& /*camera*/) { skipped_ |= momentBit(Moment::AfterRender); }
    virtual void triggerEnter(Collider& /*other*/) {}
    virtual void triggerStay(Collider& /*other*/) {}
    virtual void triggerExit(Collider& /*other*/) {}
    virtual void gazeEnter() {}
    virtual void gazeExit() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

protected:
    Component() = default;

private:
    friend class SceneObject;
    friend class Scene;
    friend class Behaviour;

    SceneObject* object_ = nullptr;
    Enrolment* enrolledWith_ = nullptr;
    std::uint64_t serial_ = 0;
    int classNumber_ = -1;  // ComponentKinds' number of the most derived class
    std::string typeName_;
    std::uint32_t skipped_ = 0;  // moments whose base version ran: not overridden
    bool awoken_ = false;
    bool enabledCalled_ = false;  // onEnable has run and onDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
};
