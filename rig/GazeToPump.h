#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "practices/Shield.h"

// The orb pump's gaze target: the pump's `autoPumpIt` is true while the gaze rests here.
class GazeToPump : public Behaviour {
public:
    Ref<::Shield> Shield;

    static void describe(TypeBuilder<GazeToPump>& t) { t.field("Shield", &GazeToPump::Shield); }

protected:
    void start() override;
    void gazeEnter() override;
    void gazeExit() override;
};
