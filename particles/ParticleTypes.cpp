#include "particles/ParticleTypes.h"

#include "engine/assets/TypeBuilder.h"
#include "particles/ParticleSystemGPGPU.h"
#include "particles/VRParticlesMatrixSetter.h"
#include "particles/VelocityField.h"

void registerParticleTypes(TypeRegistry& registry) {
    registry.record<VelocityField::NoiseParms>("NoiseParms");
    registry.component<VelocityField>("VelocityField");
    registry.component<ParticleSystemGPGPU>("ParticleSystemGPGPU");
    registry.component<VRParticlesMatrixSetter>("VRParticlesMatrixSetter");
}
