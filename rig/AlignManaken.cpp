#include "rig/AlignManaken.h"

void AlignManaken::start() {
    if (!T) return;
    transform().setPosition(T->position());
    transform().setEulerAngles(Vec3(0.0f, T->eulerAngles().y, 0.0f));
}
