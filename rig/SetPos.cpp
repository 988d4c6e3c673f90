#include "rig/SetPos.h"

void SetPos::lateUpdate() {
    if (target) transform().setPosition(target->position());
}
