/*
 * Casts a beam along the object's forward axis each frame, draws it as a line and places a hit
 * effect where it lands. A hit on an object tagged "Ceiling" also moves the shared value in
 * PortalManager, which is how the beams open and close the portal. start() gathers the components
 * and layer masks that update() uses; DisablePrepare() switches the beam off, and update() then
 * returns before the ray.
 */
#include "practices/Tarq_Laser.h"

#include "engine/core/Logger.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "practices/PortalManager.h"

namespace {
constexpr const char* kMainTexture = "_MainTex";
constexpr const char* kNoiseTexture = "_Noise";
}  // namespace

void Tarq_Laser::takeActive(const SceneObject& root, std::vector<Ref<ParticleSystem>>& out) {
    out.clear();
    for (ParticleSystem* p : root.getComponentsInChildren<ParticleSystem>())
        out.emplace_back(p);
}

void Tarq_Laser::start() {
    Laser = getComponent<LineRenderer>();
    takeActive(gameObject(), Effects);
    if (HitEffect)
        takeActive(*HitEffect, Hit);
    else
        Hit.clear();
    // Marks `Effects` as filled. DisablePrepare() may run before start(); it then still hides the
    // line and sets `UpdateSaver`, but leaves the particles alone.
    effectsTaken_ = true;
    if (!Laser)
        log().error(gameObject().path() + ": Tarq_Laser has no LineRenderer on its object; no line is drawn");
    if (!HitEffect)
        log().error(gameObject().path() + ": Tarq_Laser.HitEffect is not set; no hit effect is placed");
    const ProjectSettings& project = world().project();
    roomMask_ = LayerMask::of(project.layerFromName("Room"));
    chakraMask_ = LayerMask::of(project.layerFromName("Chakra"));
    // May be null; update() then treats each frame as a miss and draws the beam at full length.
    physics_ = world().service<Physics>();
}

// Searches from the parent on each call, so a change of parent is followed. A beam without a
// parent gives null.
ParticleSystem* Tarq_Laser::spawnerParticles() const {
    Transform* spawner = transform().parent();
    return spawner ? spawner->gameObject().getComponentInChildren<ParticleSystem>() : nullptr;
}

void Tarq_Laser::stopSpawnerParticles() const {
    if (ParticleSystem* p = spawnerParticles()) p->stop();
}

void Tarq_Laser::DisablePrepare() {
    if (Laser) Laser->setEnabled(false);
    UpdateSaver = true;
    if (!effectsTaken_) return;
    for (const auto& p : Effects)
        if (p && p->isPlaying()) p->stop();
    stopSpawnerParticles();
}

void Tarq_Laser::update() {
    // 1. The texture scales worked out the frame before.
    if (Laser) {
        Material* m = Laser->material();
        m->setTextureScale(kMainTexture, Vec2(Length.x, Length.y));
        m->setTextureScale(kNoiseTexture, Vec2(Length.z, Length.w));
    }

    // 2. Switched off: only the spawner's particles are kept stopped.
    if (UpdateSaver) {
        stopSpawnerParticles();
        return;
    }

    // 3-4. The line starts at the beam; the ray runs along its forward axis.
    const Vec3 origin = transform().position();
    const Vec3 forward = transform().forward();
    if (Laser) Laser->setPosition(0, origin);
    const LayerMask mask = ChakraLaser ? chakraMask_ : roomMask_;

    RaycastHit hit;
    if (physics_ && physics_->raycast(origin, forward, hit, MaxLength, mask)) {
        // 5. On a surface of the layer.
        if (Laser) Laser->setPosition(1, hit.point);
        if (HitEffect) {
            Transform& effect = HitEffect->transform();
            // The effect sits `HitOffset` out along the normal and looks at the point one unit
            // out, so it faces away from the surface while the offset is below 1.
            effect.setPosition(hit.point + hit.normal * HitOffset);
            if (useLaserRotation)
                effect.setRotation(transform().rotation());
            else
                effect.lookAt(hit.point + hit.normal);
        }
        // Tiling grows with distance so the pattern keeps its density: with a factor of 2, a beam
        // of 3 units repeats 6 times.
        const float d = glm::distance(origin, hit.point);
        Length.x = MainTextureLength * d;
        Length.z = NoiseTextureLength * d;
        if (hit.object && hit.object->compareTag("Ceiling")) {
            log().info("Ceiling");
            for (const auto& p : Effects)
                if (p && !p->isPlaying()) p->play();
            if (ParticleSystem* p = spawnerParticles()) p->play();
            // Added per frame and per beam, so two beams on the ceiling move the value twice as
            // fast. PortalManager clamps any excess at its next update.
            PortalManager::_volume += PortalManager::readyToClose ? -kStep : kStep;
            transform().setLocalScale(Vec3(kCeilingScale));
        } else {
            stopSpawnerParticles();
        }
    } else {
        // 6. Nothing on the layer within reach: the beam shows its full length.
        const Vec3 end = origin + forward * MaxLength;
        if (Laser) Laser->setPosition(1, end);
        if (HitEffect) HitEffect->transform().setPosition(end);
        for (const auto& p : Hit)
            if (p && p->isPlaying()) p->stop();
        stopSpawnerParticles();
        const float d = glm::distance(origin, end);
        Length.x = MainTextureLength * d;
        Length.z = NoiseTextureLength * d;
    }

    // 7. A template whose line starts switched off shows it from the first frame on, once.
    if (Laser && !Laser->enabled() && !LaserSaver) {
        // The line is switched on after both its ends are set, so it first shows in the right
        // place. The flag limits this to one time.
        LaserSaver = true;
        Laser->setEnabled(true);
    }
}
