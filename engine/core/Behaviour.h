#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

// A component that can be switched off: a disabled behaviour gets no moments but awake.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool enabledSelf() const override { return enabled_; }

private:
    bool enabled_ = true;
};
