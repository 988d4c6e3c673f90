#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Logger.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSimulation.h"
#include "engine/render/ParticleSystemRenderer.h"

void ParticleSystem::describe(TypeBuilder<ParticleSystem>& t) {
    t.field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("simulationSpace", &ParticleSystem::simulationSpace)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .field("shapeRadius", &ParticleSystem::shapeRadius)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .property("material", &ParticleSystem::material, &ParticleSystem::setMaterial)
        .method("Play", &ParticleSystem::play)
        .method("Stop", &ParticleSystem::stop)
        .method("Clear", &ParticleSystem::clear);
}

ParticleSystemRenderer& ParticleSystem::renderer() {
    if (auto* r = gameObject().findComponent<ParticleSystemRenderer>()) return *r;
    auto* r = gameObject().addComponent<ParticleSystemRenderer>();
    r->setTypeName("ParticleSystemRenderer");
    return *r;
}

// Only looks: without a renderer it returns an empty Ref, whereas setMaterial creates the
// renderer.
Ref<Material> ParticleSystem::material() const {
    auto* r = gameObject().findComponent<ParticleSystemRenderer>();
    return r ? r->materialAsset() : Ref<Material>();
}

void ParticleSystem::setMaterial(Ref<Material> material) {
    renderer().setSharedMaterial(material);
}

int ParticleSystem::particleLimit() const {
    return std::clamp(maxParticles, 0, kParticleLimit);
}

void ParticleSystem::awake() {
    renderer();
    if (maxParticles > kParticleLimit)
        log().warning(gameObject().path() + ": ParticleSystem.maxParticles " + std::to_string(maxParticles) +
                      " is above the limit; at most " + std::to_string(kParticleLimit) + " particles live");
    particles_.reserve(static_cast<size_t>(particleLimit()));
    if (playOnAwake) play();
}

void ParticleSystem::play() {
    playing_ = true;
}

void ParticleSystem::stop() {
    playing_ = false;
    // Drops the unfinished fraction, so a later play starts counting from zero.
    emitDebt_ = 0.0f;
}

void ParticleSystem::clear() {
    particles_.clear();
}

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count && particleCount() < particleLimit(); ++i)
        emitOne();
}

void ParticleSystem::emitOne() {
    Random& rng = random();
    // A direction, and a radius that spreads the births evenly through the sphere's volume.
    Vec3 dir = rng.onUnitSphere();
    // The volume inside a radius grows with its cube, hence the cube root: a draw of 0.125 gives
    // half of shapeRadius, which encloses one eighth of the volume.
    float r = shapeRadius * std::cbrt(rng.value());
    Particle p;
    p.position = dir * r;
    p.velocity = dir * startSpeed;
    if (simulationSpace == ParticleSystemSimulationSpace::World) {
        p.position = transform().transformPoint(p.position);
        p.velocity = transform().transformDirection(p.velocity);
    }
    p.startLifetime = startLifetime;
    p.remainingLifetime = startLifetime;
    p.startSize = startSize;
    p.startColor = startColor;
    particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    // One pass: the living move and close up over the dead, in their order.
    size_t live = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0.0f) continue;
        p.position += p.velocity * dt;
        if (live != i) particles_[live] = p;
        ++live;
    }
    particles_.resize(live);
    if (!playing_ || !(emissionRate > 0.0f) || !(startLifetime > 0.0f)) return;
    emitDebt_ += emissionRate * dt;
    // Births beyond the room left are dropped; the whole part is compared before it becomes an int, so
    // no rate, however large, leaves the int range or emits more than the limit in one frame.
    const float whole = std::floor(emitDebt_);
    emitDebt_ = std::isfinite(whole) ? emitDebt_ - whole : 0.0f;
    const int room = particleLimit() - particleCount();
    int due = 0;
    if (whole >= static_cast<float>(room))
        due = room;
    else if (whole >= 1.0f)
        due = static_cast<int>(whole);
    emit(due);
}

Enrolment* ParticleSystem::enrolment() const {
    return world().service<ParticleSimulation>();
}

void ParticleSystem::lateUpdate() {
    if (!world().service<ParticleSimulation>()) simulate(time().deltaTime());
}

int ParticleSystem::getParticles(std::span<Particle> out) const {
    size_t n = std::min(out.size(), particles_.size());
    std::copy_n(particles_.begin(), n, out.begin());
    return static_cast<int>(n);
}

void ParticleSystem::setParticles(std::span<const Particle> in) {
    // Clears before reading, so in must not view this system's own particles_.
    particles_.clear();
    for (const Particle& p : in) {
        if (particleCount() >= particleLimit()) break;
        if (p.remainingLifetime > 0.0f) particles_.push_back(p);
    }
}
