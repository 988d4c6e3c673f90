#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// Each frame turns `_toRotate` so that its back faces `_target`: its forward axis points straight away.
class LookAtTarget : public Behaviour {
public:
    static void describe(TypeBuilder<LookAtTarget>& t) {
        t.field("_toRotate", &LookAtTarget::_toRotate).field("_target", &LookAtTarget::_target);
    }

protected:
    void update() override;

private:
    Ref<Transform> _toRotate;
    Ref<Transform> _target;
};
