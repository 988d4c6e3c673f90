#pragma once

#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/MathTypes.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"

class Physics;

// One hand beam, made by a LaserStart from its template. Each frame it casts a ray along its forward
// axis against the single layer "Room" (or "Chakra" with `ChakraLaser`), draws its two-point line from
// itself to the hit (or `MaxLength` ahead), places the hit effect and stretches the line's textures by
// the length worked out the frame before. While the ray rests on an object tagged "Ceiling" it logs
// "Ceiling" and moves the shared opening value by 0.001 a frame: up while the portal opens, down once
// PortalManager::readyToClose is set. DisablePrepare (the spawner switching off) turns the line off and
// ends the per-frame work but for stopping the spawner's particle system.
class Tarq_Laser : public Behaviour {
public:
    bool ChakraLaser = false;  // cast against "Chakra" instead of "Room"
    float MaxLength = 0.0f;
    Ref<SceneObject> HitEffect;
    float HitOffset = 0.0f;  // along the hit normal
    bool useLaserRotation = false;
    float MainTextureLength = 1.0f;   // repeats per scene unit of beam length
    float NoiseTextureLength = 1.0f;  // repeats per scene unit of beam length

    static constexpr float kStep = 0.001f;  // opening value per beam frame on the ceiling
    static constexpr float kCeilingScale = 0.1f;

    void DisablePrepare();

    static void describe(TypeBuilder<Tarq_Laser>& t) {
        t.field("ChakraLaser", &Tarq_Laser::ChakraLaser)
            .field("MaxLength", &Tarq_Laser::MaxLength)
            .field("HitEffect", &Tarq_Laser::HitEffect)
            .field("HitOffset", &Tarq_Laser::HitOffset)
            .field("useLaserRotation", &Tarq_Laser::useLaserRotation)
            .field("MainTextureLength", &Tarq_Laser::MainTextureLength)
            .field("NoiseTextureLength", &Tarq_Laser::NoiseTextureLength)
            .method("DisablePrepare", &Tarq_Laser::DisablePrepare);
    }

protected:
    void start() override;
    void update() override;

private:
    // The first active particle system in the hierarchy of the beam's parent (the spawner), or nullptr.
    ParticleSystem* spawnerParticles() const;
    void stopSpawnerParticles() const;
    static void takeActive(const SceneObject& root, std::vector<Ref<ParticleSystem>>& out);

    Ref<LineRenderer> Laser;
    Vec4 Length{1.0f};  // texture scales: x, y main texture; z, w noise texture
    std::vector<Ref<ParticleSystem>> Effects;
    std::vector<Ref<ParticleSystem>> Hit;
    bool effectsTaken_ = false;
    bool LaserSaver = false;
    bool UpdateSaver = false;
    LayerMask roomMask_;
    LayerMask chakraMask_;
    Physics* physics_ = nullptr;  // the world's, looked up once
};
