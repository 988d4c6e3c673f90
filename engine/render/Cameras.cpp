/*
 * Holds the enrolled cameras and searches them for the main one at each call, so a changed tag
 * counts at once.
 */
#include "engine/render/Cameras.h"

#include "engine/render/Camera.h"

void Cameras::enrol(Component& c) {
    list_.add(static_cast<Camera&>(c));
}

void Cameras::leave(Component& c) {
    list_.remove(static_cast<Camera&>(c));
}

Camera* Cameras::main() const {
    Camera* found = nullptr;
    list_.forEach([&](Camera& c) {
        if (!found && c.gameObject().compareTag("MainCamera")) found = &c;
    });
    return found;
}
