/*
 * Reaches engine services through the owning object: the object gives the scene, the scene the
 * world, and the world the log, clock and random source. object_ is null during construction, so
 * none of these can be used in a subclass's constructor.
 */
#include "engine/core/Component.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

Component::~Component() = default;

Transform& Component::transform() const {
    return object_->transform();
}
Scene& Component::scene() const {
    return object_->scene();
}
World& Component::world() const {
    return object_->scene().world();
}
Logger& Component::log() const {
    return world().log();
}
const Time& Component::time() const {
    return world().time();
}
Random& Component::random() const {
    return world().random();
}

bool Component::isActiveAndEnabled() const {
    return object_->activeInHierarchy() && !destroyed_ && enabledSelf();
}

SequenceHandle Component::run(Sequence sequence) {
    if (!object_->activeInHierarchy()) {
        log().error(object_->path() + " " + typeName_ +
                    ": a timed sequence cannot start on an inactive object");
        // The caller gets an empty handle, and no step of the sequence runs.
        return {};
    }
    // Passing this as the owner is what lets stopAllSequences() find the sequence later.
    return scene().sequences().start(std::move(sequence), this);
}

SceneObject* Component::instantiate(const SceneObject& original, Transform* parent) const {
    Reflection* reflection = world().reflection();
    if (!reflection) {
        log().error(object_->path() + " " + typeName_ + ": cannot copy '" + original.name() +
                    "' without a type registry");
        return nullptr;
    }
    return reflection->instantiate(original, parent);
}

void Component::destroy(Object& target, double delay) const {
    scene().destroy(target, delay);
}

void Component::stopAllSequences() {
    scene().sequences().stopOwnedBy(this);
}
