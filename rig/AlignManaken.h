#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// Takes the place and heading (the yaw only) of `T` once, before its first frame.
class AlignManaken : public Behaviour {
public:
    Ref<Transform> T;

    static void describe(TypeBuilder<AlignManaken>& t) { t.field("T", &AlignManaken::T); }

protected:
    void start() override;
};
