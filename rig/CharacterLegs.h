#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"

// Plants the avatar's feet on the ground in the animator's IK pass: for the left and then the right foot,
// a ray from 1 m above where the animation puts the foot, straight down against every layer but 2, puts the
// foot's goal footOffset above the point it hits (weight 1). A foot whose ray hits nothing stays as
// animated. The feet's rotations are not touched.
class CharacterLegs : public Behaviour {
public:
    static void describe(TypeBuilder<CharacterLegs>& t) { t.field("footOffset", &CharacterLegs::footOffset); }

protected:
    void start() override;
    void animatorIK(int layer) override;

private:
    void place(AvatarIKGoal foot);

    Ref<Animator> animator;
    float footOffset = 0.0f;  // metres above the ground point
};
