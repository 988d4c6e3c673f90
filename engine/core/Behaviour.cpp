/*
 * Stores the enabled flag and tells the scene of a change only while the object is active.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Scene.h"

void Behaviour::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!gameObject().activeInHierarchy() || destroyed_) return;
    if (enabled)
        scene().enableComponent(*this);
    else
        scene().disableComponent(*this);
}
