#include "journeys/ToCenter.h"

#include "engine/core/Logger.h"
#include "engine/physics/Rigidbody.h"

void ToCenter::start() {
    body_ = getComponent<Rigidbody>();
    if (!body_) log().error("ToCenter: no Rigidbody on " + gameObject().name() + " to pull");
}

void ToCenter::update() {
    if (!body_) return;
    const Vec3 p = transform().position();
    body_->addForce(multi * Vec3(-p.x, -p.y, 0.0f));
}
