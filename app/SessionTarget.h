#pragma once

#include <string>

#include "app/Session.h"
#include "engine/assets/Json.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class Component;
class Scene;
struct FieldInfo;
struct StaticInfo;
struct TypeInfo;
class TypeRegistry;
struct WriteContext;

// What a session entry reads or writes, found once in the live scene and kept: found again only once the
// object or the component held is gone (destroyed, or its scene replaced) or was missing.
class SessionTarget {
public:
    enum class State { Found, NoObject, NoComponent };

    // Throws LoadError naming the entry (where) when the type, the field or the static is not registered.
    static void validate(const Session::Target& target, const TypeRegistry& registry, const std::string& file,
                         const std::string& where);

    // The target must have been validated.
    SessionTarget(const Session::Target& target, const TypeRegistry& registry);

    // Looks up what is not held (no allocation while what is held stays).
    State resolve(Scene* scene);

    const Session::Target& target() const { return target_; }
    bool isStatic() const { return staticInfo_ != nullptr; }
    bool isActivity() const { return !staticInfo_ && target_.component.empty(); }
    SceneObject* object() const { return object_.get(); }
    Component* component() const { return component_.get(); }
    // The component as its registered type (the object a field is read on).
    void* owner() const { return component_ ? owner_ : nullptr; }
    const TypeInfo* type() const { return type_; }
    const FieldInfo* field() const { return field_; }
    const StaticInfo* staticInfo() const { return staticInfo_; }

    // What a state other than Found means: "no object 'Room'", "no Shield on 'Pump'".
    std::string problem(State state) const;
    // "Pump.Shield.volume", "PortalManager::_volume", "Room/Lamp".
    std::string name() const;
    // The value now, after a resolve that found it: the field's JSON form, or the object's activity.
    Json read(WriteContext& ctx) const;

private:
    Session::Target target_;
    const TypeInfo* type_ = nullptr;
    const FieldInfo* field_ = nullptr;
    const StaticInfo* staticInfo_ = nullptr;
    Ref<SceneObject> object_;
    Ref<Component> component_;
    void* owner_ = nullptr;
};
