/*
 * Binds a session entry to what it names, in two steps. The names of types, fields and statics are
 * checked and looked up in the registry once, while the object and component are looked up by
 * resolve in the live scene and held through Refs. Callers run validate, construct, then call
 * resolve before they use the object, the owner or read. A target takes one of three forms: a
 * static, an object's activity, or a component with its field.
 */
#include "app/SessionTarget.h"

#include "engine/assets/LoadError.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Scene.h"

void SessionTarget::validate(const Session::Target& t, const TypeRegistry& registry, const std::string& file,
                             const std::string& where) {
    if (!t.staticName.empty()) {
        if (!registry.findStatic(t.staticName))
            throw LoadError(file + ": " + where + ": no run-wide static '" + t.staticName + "'");
        return;
    }
    // Only an object is named. Whether it exists cannot be told without a scene, so resolve
    // reports that later as NoObject.
    if (t.component.empty()) return;
    const TypeInfo* type = registry.find(t.component);
    if (!type || type->kind != TypeKind::Component)
        throw LoadError(file + ": " + where + ": unknown component type '" + t.component + "'");
    if (!t.field.empty() && !type->field(t.field))
        throw LoadError(file + ": " + where + ": " + t.component + " has no field '" + t.field + "'");
}

// Keeps pointers into the registry, which must outlive the target.
SessionTarget::SessionTarget(const Session::Target& target, const TypeRegistry& registry) : target_(target) {
    if (!target_.staticName.empty()) {
        staticInfo_ = registry.findStatic(target_.staticName);
        return;
    }
    if (target_.component.empty()) return;
    type_ = registry.find(target_.component);
    if (type_ && !target_.field.empty()) field_ = type_->field(target_.field);
}

SessionTarget::State SessionTarget::resolve(Scene* scene) {
    // A static needs no scene, so it is found even when scene is null.
    if (staticInfo_) return State::Found;
    if (!object_) {
        // A component held from the old object must not be kept for the new one, so it is looked
        // up again.
        component_.reset();
        object_ = scene ? scene->find(target_.object) : nullptr;
        if (!object_) return State::NoObject;
    }
    if (isActivity()) return State::Found;
    if (!component_) {
        owner_ = nullptr;
        if (type_)
            for (const auto& c : object_->components())
                if (void* typed = type_->fromObject(c.get()); typed && c->alive()) {
                    component_ = c.get();
                    owner_ = typed;
                    break;
                }
        if (!component_) return State::NoComponent;
    }
    return State::Found;
}

std::string SessionTarget::problem(State state) const {
    switch (state) {
        case State::NoObject:
            return "no object '" + target_.object + "'";
        case State::NoComponent:
            return "no " + target_.component + " on '" + target_.object + "'";
        case State::Found:
            break;
    }
    return {};
}

std::string SessionTarget::name() const {
    if (!target_.staticName.empty()) return target_.staticName;
    return target_.component.empty() ? target_.object
                                     : target_.object + "." + target_.component + "." + target_.field;
}

Json SessionTarget::read(WriteContext& ctx) const {
    if (staticInfo_) return staticInfo_->write(ctx);
    if (isActivity()) return object_ && object_->activeInHierarchy();
    // owner() turns null once the component is gone, even if an earlier resolve found it; the
    // value then reads as JSON null.
    if (!field_ || !owner()) return nullptr;
    return field_->write(owner(), ctx);
}
