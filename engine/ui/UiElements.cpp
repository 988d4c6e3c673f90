/*
 * Keeps the element list current as components enrol and leave, ignoring non-Behaviour components.
 */
#include "engine/ui/UiElements.h"

#include "engine/core/Behaviour.h"

void UiElements::enrol(Component& c) {
    if (auto* b = dynamic_cast<Behaviour*>(&c)) list_.add(*b);
}

void UiElements::leave(Component& c) {
    if (auto* b = dynamic_cast<Behaviour*>(&c)) list_.remove(*b);
}
