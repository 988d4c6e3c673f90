#include "engine/render/Animators.h"

#include "engine/core/World.h"
#include "engine/render/Animator.h"

Animators::Animators(World& world) {
    world.addFrameHook(FramePhase::Animation, HookOrder::Animators,
                       [this](float dt) { list_.forEach([dt](Animator& a) { a.evaluate(dt); }); });
    world.addFrameHook(FramePhase::Animation, HookOrder::InverseKinematics,
                       [this](float) { list_.forEach([](Animator& a) { a.inverseKinematics(); }); });
}

void Animators::enrol(Component& c) {
    if (auto* a = dynamic_cast<Animator*>(&c)) list_.add(*a);
}

void Animators::leave(Component& c) {
    if (auto* a = dynamic_cast<Animator*>(&c)) list_.remove(*a);
}
