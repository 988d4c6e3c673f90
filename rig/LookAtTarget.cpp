#include "rig/LookAtTarget.h"

void LookAtTarget::update() {
    if (!_toRotate || !_target) return;
    Vec3 d = _target->position() - _toRotate->position();
    const float length = glm::length(d);
    d = length > 1e-5f ? d / length : Vec3(0.0f);
    _toRotate->lookAt(_toRotate->position() - d);
}
