#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// Copies the position of `target` late in each frame.
class SetPos : public Behaviour {
public:
    Ref<Transform> target;

    static void describe(TypeBuilder<SetPos>& t) { t.field("target", &SetPos::target); }

protected:
    void lateUpdate() override;
};
