#include "engine/render/LimbTarget.h"

#include "engine/render/Animator.h"

void LimbTarget::animatorIK(int /*layer*/) {
    auto* animator = getComponent<Animator>();
    if (!animator || !target) return;
    animator->setIKPosition(goal, target->position());
    animator->setIKPositionWeight(goal, weight);
}
