#include "engine/render/ParticleSimulation.h"

#include "engine/core/FrameHook.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

ParticleSimulation::ParticleSimulation(World& world) {
    world.addFrameHook(FramePhase::Animation, HookOrder::Particles, [this](float dt) { step(dt); });
}

void ParticleSimulation::enrol(Component& c) {
    if (auto* ps = dynamic_cast<ParticleSystem*>(&c)) systems_.add(*ps);
}

void ParticleSimulation::leave(Component& c) {
    if (auto* ps = dynamic_cast<ParticleSystem*>(&c)) systems_.remove(*ps);
}

void ParticleSimulation::step(float dt) {
    systems_.forEach([dt](ParticleSystem& ps) { ps.simulate(dt); });
}
