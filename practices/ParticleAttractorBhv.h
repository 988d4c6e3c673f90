#pragma once

#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

// Draws the live particles of `AffectedParticles` onto this object late in each frame: each particle is
// stopped and moved the fraction min(c², 1) of the way to the attractor, c being the pull cursor, which
// advances once per particle as c = (c - ActivationTreshold) / (1 - ActivationTreshold) and is carried
// from particle to particle and frame to frame. Threshold 1 puts every particle on the attractor, 0
// holds them still where they are. The target is in the system's simulation space (a local-space system
// gets the plain difference of the two world positions, without its rotation or scale).
class ParticleAttractorBhv : public Behaviour {
public:
    Ref<ParticleSystem> AffectedParticles;
    float ActivationTreshold = 1.0f;

    // Sizes the scratch buffer to the system's maximum count and takes its simulation space and the
    // cursor's multiplier; without a system nothing changes. Call again after changing either.
    void Setup();

    static void describe(TypeBuilder<ParticleAttractorBhv>& t) {
        t.field("AffectedParticles", &ParticleAttractorBhv::AffectedParticles)
            .field("ActivationTreshold", &ParticleAttractorBhv::ActivationTreshold)
            .field("m_iNumActiveParticles", &ParticleAttractorBhv::m_iNumActiveParticles)
            .field("m_vParticlesTarget", &ParticleAttractorBhv::m_vParticlesTarget)
            .method("Setup", &ParticleAttractorBhv::Setup);
    }

    int activeParticles() const { return m_iNumActiveParticles; }
    Vec3 target() const { return m_vParticlesTarget; }
    float cursor() const { return m_fCursor; }
    int bufferSize() const { return static_cast<int>(m_rParticlesArray.size()); }

protected:
    void awake() override;
    void lateUpdate() override;

private:
    Transform* m_rTransform = nullptr;
    std::vector<ParticleSystem::Particle> m_rParticlesArray;
    bool m_bWorldPosition = false;
    float m_fCursorMultiplier = 1.0f;
    int m_iNumActiveParticles = 0;  // read this frame (shown to sessions)
    Vec3 m_vParticlesTarget{0.0f};  // in the system's simulation space (shown to sessions)
    float m_fCursor = 0.0f;
};
