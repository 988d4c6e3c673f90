/*
 * Turns aim and hide calls into animator bools; start fills PO and A, and a call that finds its
 * reference unset does nothing.
 */
#include "rig/PointerOm.h"

#include "engine/core/SceneObject.h"

Ref<PointerOm> PointerOm::PO;

void PointerOm::start() {
    PO = this;
    A = getComponent<Animator>();
    if (!A)
        log().error(gameObject().path() +
                    ": PointerOm finds no Animator on its object; the pointer never shows");
}

void PointerOm::SetAim(bool aim) {
    if (A) A->setBool("shown", aim);
}

void PointerOm::Hide() {
    if (A) A->setBool("hide", true);
}

void PointerOm::_SetAim(bool aim) {
    if (PO) PO->SetAim(aim);
}
