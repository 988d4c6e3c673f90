#include "practices/Palming.h"

#include <limits>

#include "engine/core/Format.h"
#include "engine/core/Logger.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/Cameras.h"
#include "practices/MissingReference.h"

void Palming::start() {
    AS = gameObject().findComponent<AudioSource>();
    const struct {
        bool set;
        const char* field;
    } required[] = {{static_cast<bool>(L), "L"},
                    {static_cast<bool>(R), "R"},
                    {static_cast<bool>(Lr), "Lr"},
                    {static_cast<bool>(Rr), "Rr"}};
    for (const auto& r : required)
        if (!r.set) {
            logMissingReference(*this, "Palming", r.field);
            missing_ = true;
        }
    physics_ = world().service<Physics>();
    if (!physics_) {
        log().error(gameObject().path() + ": Palming needs the physics service; the component does nothing");
        missing_ = true;
    }
}

bool Palming::hits(const Transform& hand) const {
    RaycastHit hit;
    return physics_->raycast(hand.position(), hand.forward(), hit, Physics::kUnlimited, LM);
}

void Palming::setOpacity(float opacity) {
    Lr->material()->setFloat("_Opacity", opacity);
    Rr->material()->setFloat("_Opacity", opacity);
}

void Palming::lateUpdate() {
    if (missing_) return;
    if (!L || !R || !Lr || !Rr) return;  // destroyed since

    watch = false;
    left = false;
    if (hits(*L)) {
        left = true;
        if (hits(*R)) watch = true;
    }

    const Vec3 l = L->position();
    const Vec3 r = R->position();
    dist0 = glm::distance(r, l);
    // Without a main camera there are no eyes to be near: the hands count as far from them.
    const Cameras* cameras = world().service<Cameras>();
    const Camera* eye = cameras ? cameras->main() : nullptr;
    if (eye) {
        const Vec3 head = eye->transform().position();
        dist1 = glm::distance(head, l);
        dist2 = glm::distance(head, r);
    } else {
        dist1 = dist2 = std::numeric_limits<float>::infinity();
    }
    closer = dist2 + dist1 < kNearEyes && dist0 < kNearEachOther;

    if (T) {
        text_ = formatBool(watch);
        text_ += "/";
        text_ += formatBool(closer);
        text_ += "/";
        text_ += formatFixed(dist0, 1);
        text_ += "/";
        text_ += formatFixed(dist1, 1);
        text_ += "/";
        text_ += formatFixed(dist2, 1);
        if (T->text != text_) T->text = text_;
    }

    if (watch && closer) {
        if (!prevWatch && AS) AS->play();
        timeWatch += Component::time().deltaTime();
        Lr->setMesh(handMeshL);
        Rr->setMesh(handMeshR);
        setOpacity(timeWatch / 5.0f * 0.95f + kRestOpacity);
    } else {
        if (AS) AS->stop();
        if (hideMR) {
            Lr->removeMesh();
            Rr->removeMesh();
        }
        timeWatch = 0.0f;
        setOpacity(kRestOpacity);
    }

    if (timeWatch > kHold) world().scenes().loadScene(0);
    prevWatch = watch;
}
