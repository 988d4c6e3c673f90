#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "journeys/FlyVerlan.h"

// A zone volume of the fly-through: when the body tagged "Player" enters or leaves this object's trigger
// volume it tells the flyer its zone. The inner volume (pos inside): entering means inside, leaving
// means wall. Any other volume (the outer one): entering means wall, leaving means outside. Other
// colliders change nothing.
class trigger : public Behaviour {
public:
    static constexpr const char* kPlayerTag = "Player";

    Ref<FlyVerlan> FV;
    FlyVerlan::pos pos = FlyVerlan::pos::inside;

    static void describe(TypeBuilder<trigger>& t) { t.field("FV", &trigger::FV).field("pos", &trigger::pos); }

protected:
    void triggerEnter(Collider& other) override;
    void triggerExit(Collider& other) override;
};
