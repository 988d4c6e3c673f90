#include "practices/ParticleAttractorBhv.h"

#include <algorithm>
#include <span>

#include "engine/core/SceneObject.h"

void ParticleAttractorBhv::awake() {
    m_rTransform = &transform();
    Setup();
}

void ParticleAttractorBhv::Setup() {
    if (!AffectedParticles) return;
    m_rParticlesArray.assign(static_cast<size_t>(AffectedParticles->particleLimit()),
                             ParticleSystem::Particle{});
    m_bWorldPosition = AffectedParticles->simulationSpace == ParticleSystemSimulationSpace::World;
    m_fCursorMultiplier = 1.0f / (1.0f - ActivationTreshold);
}

void ParticleAttractorBhv::lateUpdate() {
    if (!AffectedParticles || !m_rTransform) return;
    const int n = AffectedParticles->getParticles(std::span<ParticleSystem::Particle>(m_rParticlesArray));
    m_iNumActiveParticles = n;

    m_vParticlesTarget = m_rTransform->position();
    if (!m_bWorldPosition) m_vParticlesTarget -= AffectedParticles->transform().position();

    for (int i = 0; i < n; ++i) {
        ParticleSystem::Particle& p = m_rParticlesArray[static_cast<size_t>(i)];
        m_fCursor = (m_fCursor - ActivationTreshold) * m_fCursorMultiplier;
        p.velocity = Vec3(0.0f);
        const float t = std::min(m_fCursor * m_fCursor, 1.0f);
        // t = 1 lands exactly on the target.
        p.position = t >= 1.0f ? m_vParticlesTarget : p.position + t * (m_vParticlesTarget - p.position);
    }
    AffectedParticles->setParticles(
        std::span<const ParticleSystem::Particle>(m_rParticlesArray.data(), static_cast<size_t>(n)));
}
