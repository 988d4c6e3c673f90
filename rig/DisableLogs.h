#pragma once

#include "engine/core/Behaviour.h"

// Brings the head-mounted display up with its scene: at creation it switches the engine log off for
// the rest of the run and, when the project has a display-loader manager, initialises a loader and
// starts its subsystems; at its destruction (at the latest when the next scene replaces this one) it
// stops and deinitialises the active loader. No fields.
class DisableLogs : public Behaviour {
protected:
    void awake() override;
    void onDestroy() override;
};
