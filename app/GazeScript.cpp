#include "app/GazeScript.h"

#include "app/TimelineSink.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"

namespace {
// Where the head aims: the centre of the object's collider, or the object itself without one.
Vec3 aimPoint(const SceneObject& object) {
    if (const auto* collider = object.getComponent<Collider>())
        return object.transform().transformPoint(collider->center);
    return object.transform().position();
}
}  // namespace

void GazeScript::apply(World& world, double now, TimelineSink& timeline) {
    while (next_ < session_.gaze.size() && session_.gaze[next_].t <= now + 1e-9)
        begin(world, session_.gaze[next_++], now, timeline);
    if (!target_) {
        head_.reset();  // the object went: the head stays as it is
        return;
    }
    Camera* camera = Camera::main(world);
    if (!camera) return;
    Transform& head = camera->transform();
    if (head_ != &head) {
        head_ = &head;
        own_ = head.rotation();
    }
    const Vec3 toward = aimPoint(*target_) - head.position();
    if (glm::dot(toward, toward) > 1e-12f) head.setRotation(lookRotation(toward));
    turned_ = head.rotation();
}

void GazeScript::begin(World& world, const Session::Timed& entry, double now, TimelineSink& timeline) {
    const Json& object = entry.value["object"];
    if (object.is_null()) {
        release();
        timeline.event(now, "gaze away");
        return;
    }
    const std::string path = object.get<std::string>();
    Scene* scene = world.scenes().activeScene();
    SceneObject* found = scene ? scene->find(path) : nullptr;
    const char* problem = !found                 ? "no such object in the scene"
                          : !Camera::main(world) ? "no main camera to turn"
                                                 : nullptr;
    if (problem) {
        release();
        timeline.event(now, "FAILED gaze " + path + ": " + problem);
        failed_ = true;
        return;
    }
    target_ = found;
    timeline.event(now, "gaze " + path);
}

// The head goes back to its own rotation, unless something else (its track) has turned it since.
void GazeScript::release() {
    if (head_ && angleBetween(head_->rotation(), turned_) < 1e-3f) head_->setRotation(own_);
    head_.reset();
    target_.reset();
}
