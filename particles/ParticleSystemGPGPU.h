#pragma once

#include <memory>
#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/render/ComputeBuffer.h"
#include "engine/render/ComputeShader.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Texture3D.h"

class GpuCompute;

// A field of particles that lives on the GPU: one structured buffer of `Particle` records, filled once
// from the CPU (seed 0 of the shared random generator), advanced each frame by the kernel "CSMain" of
// `updateShader` through the velocity texture, and drawn after each camera's render as one point per
// record with a material made from `renderShader`. Kernel groups are 32 records wide; records past the
// last full group keep their first state. Disabling releases the buffer, so the next enable starts over.
class ParticleSystemGPGPU : public Behaviour {
public:
    static constexpr int kGroupSize = 32;          // records per thread group of "CSMain"
    static constexpr int kMaxParticles = 1 << 24;  // 16 M records: 1.1 GB of buffer

    // The record both shaders read: 17 floats, 68 bytes, no padding.
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        Vec3 axis;
        Vec3 random;
        Color color;
        float age;
    };

    int numParticles = 0;
    Ref<ComputeShader> updateShader;
    Ref<Shader> renderShader;
    float velocitySmoothing = 1.0f;
    float colorSmoothing = 1.0f;
    float speed = 0.0f;
    float lifetime = 0.0f;
    float fieldPower = 0.0f;
    float orbitMotion = 0.0f;
    float fieldMotion = 0.0f;
    float spawnRadiusMin = 0.0f;
    float spawnRadiusMax = 0.0f;
    Color colorMin{0.0f};
    Color colorMax{0.0f};
    float velocityToColor = 0.0f;
    float sizeMin = 0.0f;
    float sizeMax = 0.0f;
    float sizeContrast = 0.0f;
    float sizeDistribution = 0.0f;
    float smoothWithSize = 0.0f;
    float sizeToSmoothExpMul = 0.0f;
    float sizeSmoothOffset = 0.0f;
    Ref<Texture2D> particleTex;
    float axisSpread = 0.0f;
    Ref<Texture3D> velocityField;
    bool paused = false;

    static void describe(TypeBuilder<ParticleSystemGPGPU>& t) {
        t.field("numParticles", &ParticleSystemGPGPU::numParticles)
            .field("updateShader", &ParticleSystemGPGPU::updateShader)
            .field("renderShader", &ParticleSystemGPGPU::renderShader)
            .field("velocitySmoothing", &ParticleSystemGPGPU::velocitySmoothing)
            .field("colorSmoothing", &ParticleSystemGPGPU::colorSmoothing)
            .field("speed", &ParticleSystemGPGPU::speed)
            .field("lifetime", &ParticleSystemGPGPU::lifetime)
            .field("fieldPower", &ParticleSystemGPGPU::fieldPower)
            .field("orbitMotion", &ParticleSystemGPGPU::orbitMotion)
            .field("fieldMotion", &ParticleSystemGPGPU::fieldMotion)
            .field("spawnRadiusMin", &ParticleSystemGPGPU::spawnRadiusMin)
            .field("spawnRadiusMax", &ParticleSystemGPGPU::spawnRadiusMax)
            .field("colorMin", &ParticleSystemGPGPU::colorMin)
            .field("colorMax", &ParticleSystemGPGPU::colorMax)
            .field("velocityToColor", &ParticleSystemGPGPU::velocityToColor)
            .field("sizeMin", &ParticleSystemGPGPU::sizeMin)
            .field("sizeMax", &ParticleSystemGPGPU::sizeMax)
            .field("sizeContrast", &ParticleSystemGPGPU::sizeContrast)
            .field("sizeDistribution", &ParticleSystemGPGPU::sizeDistribution)
            .field("smoothWithSize", &ParticleSystemGPGPU::smoothWithSize)
            .field("sizeToSmoothExpMul", &ParticleSystemGPGPU::sizeToSmoothExpMul)
            .field("sizeSmoothOffset", &ParticleSystemGPGPU::sizeSmoothOffset)
            .field("particleTex", &ParticleSystemGPGPU::particleTex)
            .field("axisSpread", &ParticleSystemGPGPU::axisSpread)
            .field("velocityField", &ParticleSystemGPGPU::velocityField)
            .field("paused", &ParticleSystemGPGPU::paused)
            .method("settingsChanged", &ParticleSystemGPGPU::settingsChanged);
    }

    // The first state of count records: reseeds the shared random generator with 0, then per record a
    // sphere point × 0.5 for the position, a sphere point for the axis, three values for `random` and one
    // for the colour between `colorMin` and `colorMax`; velocity 0, age 1.
    std::vector<Particle> InitializeParticles(int count);
    // A setting was changed (by the scene editor, a session or a test): kernel, material and buffer are
    // checked again, so a new count rebuilds the buffer and a new render shader replaces the material.
    void settingsChanged() { CheckResources(); }

    // Run-time state, for tests and tools.
    int kernelIndex() const { return kernelIndex_; }
    ComputeBuffer* particlesBuffer() const { return particlesBuffer_.get(); }
    Material* renderMaterial() const { return renderMaterial_.get(); }

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void afterRender(Camera& camera) override;

private:
    void CheckResources();
    void CheckMaterial();
    bool CheckParticlesBuffer();
    void UpdateParticles();
    void RenderParticles();

    std::unique_ptr<Material> renderMaterial_;
    std::unique_ptr<ComputeBuffer> particlesBuffer_;
    int kernelIndex_ = -1;
    GpuCompute* gpu_ = nullptr;
};

static_assert(sizeof(ParticleSystemGPGPU::Particle) == 68, "the shaders read 68-byte records");
