#include "journeys/FlyVerlan.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Logger.h"
#include "engine/physics/Rigidbody.h"
#include "journeys/MissingReferences.h"

void FlyVerlan::start() {
    body_ = getComponent<Rigidbody>();
    MissingReferences missing;
    missing.need(bool(body_), "a Rigidbody on its object");
    missing.need(left && right && head, "left, right and head");
    if (!missing.empty())
        log().error("FlyVerlan: the flight needs " + missing.list() + "; the hands will not steer");
    run(MainThread());
}

void FlyVerlan::play(const Ref<AudioClip>& clip, bool loop) {
    if (!AS) return;
    AS->clip = clip;
    AS->loop = loop;
    AS->play();
}

Sequence FlyVerlan::MainThread() {
    co_await seconds(1.0);
    co_await seconds(60.0 / speedUp);
    log().info("1");
    play(first, false);
    co_await seconds(210.0 / speedUp);
    log().info("2");
    play(gul, false);
    co_await seconds(30.0 / speedUp);
    log().info("3");
    ready = true;
    if (wrapper) wrapper->setEnabled(true);
    if (me) me->setEnabled(true);
    co_await seconds(1.0);
    log().info("4");
    play(second, true);
}

void FlyVerlan::update() {
    if (!ready || !body_ || !left || !right || !head) return;
    const Vec3 chest = head->position() - Vec3(0.0f, kChestDrop, 0.0f);
    const Vec3 l = left->position(), r = right->position();
    SP = (l - chest) + (r - chest);
    SP.y = std::clamp(SP.y, -100.0f, 100.0f);
    const float reach = glm::length(SP);
    if (reach > kReachDead) {
        Vec3 f = SP * 4.0f * (reach * reach * reach);
        if (_pos != pos::outside) f /= kInsideShare;
        f.y *= f.y > 0.0f ? 0.5f : 0.6f;
        body_->addForce(f);
    } else {
        const Vec3 v = body_->velocity();
        log().info(formatVector(v));
        body_->addForce(-kBrakeLoss * v, ForceMode::VelocityChange);
    }
    ang = glm::length(l - chest) - glm::length(r - chest);
    if (std::abs(ang) > kTurnDead)
        body_->addTorque(Vec3(0.0f, -2.0f * ang * coeffTorque, 0.0f));
    else
        body_->setAngularVelocity(body_->angularVelocity() / kSpinDecay);
    const float cap = _pos == pos::outside ? 4.0f : 1.0f;
    const Vec3 v = body_->velocity();
    if (glm::dot(v, v) > cap * cap) body_->setVelocity(glm::normalize(v) * cap);
    const Vec3 w = body_->angularVelocity();
    if (glm::dot(w, w) > kMaxSpin * kMaxSpin) body_->setAngularVelocity(glm::normalize(w) * kMaxSpin);
}
