#pragma once

#include "engine/core/Behaviour.h"

// At creation, while the stereo display is enabled: eye textures at the display's own resolution
// (scale 1) and the log line "Current Stereo Rendering Mode: <mode>". No fields.
class XRConfigurator : public Behaviour {
protected:
    void awake() override;
};
