#include "rig/faceto.h"

#include "engine/render/Camera.h"

void faceto::start() {
    Camera* head = Camera::main(world());
    target = head ? &head->transform() : nullptr;
}

void faceto::update() {
    if (!target) return;
    const Vec3 t = target->position();
    transform().lookAt(Vec3(t.x, transform().position().y, t.z));
}
