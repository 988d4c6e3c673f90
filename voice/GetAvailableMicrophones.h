#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"

// Fills the dropdown on its own object with the names of the capture devices, in the platform's order,
// once before its first frame. Without a dropdown it does nothing.
class GetAvailableMicrophones : public Behaviour {
protected:
    void start() override;
};
