#pragma once

#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "rig/AnimationInput.h"

// Each frame, in list order, sets each entry's animator float parameter to its input action's value.
// Entries without an action are skipped; enabling the actions is the scene's input set-up.
class AnimateOnInput : public Behaviour {
public:
    std::vector<AnimationInput> animationInputs;
    Ref<Animator> animator;

    static void describe(TypeBuilder<AnimateOnInput>& t) {
        t.field("animationInputs", &AnimateOnInput::animationInputs)
            .field("animator", &AnimateOnInput::animator);
    }

protected:
    void start() override;
    void update() override;
};
