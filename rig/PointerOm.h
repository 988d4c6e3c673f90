#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"

// The gaze aim pointer, driven through the animator bools "shown" and "hide" of its own object. Before
// its first frame it registers itself as the run-wide `PO` (the last one registered wins; never cleared).
class PointerOm : public Behaviour {
public:
    static Ref<PointerOm> PO;
    Ref<Animator> A;  // the animator of the pointer's own object, looked up before the first frame

    // "shown" = aim: the pointer shows while a target is looked at.
    void SetAim(bool aim);
    // "hide" = true, for good.
    void Hide();
    // SetAim on the registered pointer, for scene bindings and session calls ("PointerOm::_SetAim").
    static void _SetAim(bool aim);

    static void describe(TypeBuilder<PointerOm>& t) {
        t.field("A", &PointerOm::A)
            .method("SetAim", &PointerOm::SetAim)
            .method("Hide", &PointerOm::Hide)
            .method("_SetAim", &PointerOm::_SetAim)
            .staticMethod("_SetAim", &PointerOm::_SetAim)
            .staticField("PO", &PointerOm::PO, nullptr);
    }

protected:
    void start() override;
};
