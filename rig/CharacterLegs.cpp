#include "rig/CharacterLegs.h"

#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"

void CharacterLegs::start() {
    animator = getComponent<Animator>();
    if (!animator) log().warning(gameObject().path() + ": CharacterLegs finds no Animator on its object");
}

void CharacterLegs::animatorIK(int /*layer*/) {
    if (!animator) return;
    place(AvatarIKGoal::LeftFoot);
    place(AvatarIKGoal::RightFoot);
}

void CharacterLegs::place(AvatarIKGoal foot) {
    const Vec3 q = animator->getIKPosition(foot);
    Physics* physics = world().service<Physics>();
    RaycastHit hit;
    const LayerMask allButIgnoreRaycast{~LayerMask::of(2).bits};
    const bool hits = physics && physics->raycast(q + Vec3(0.0f, 1.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), hit,
                                                  Physics::kUnlimited, allButIgnoreRaycast);
    animator->setIKPositionWeight(foot, 1.0f);
    if (hits) animator->setIKPosition(foot, hit.point + Vec3(0.0f, footOffset, 0.0f));
}
