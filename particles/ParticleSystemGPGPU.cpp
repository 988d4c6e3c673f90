#include "particles/ParticleSystemGPGPU.h"

#include <algorithm>
#include <span>

#include "engine/core/Logger.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/GpuCompute.h"

std::vector<ParticleSystemGPGPU::Particle> ParticleSystemGPGPU::InitializeParticles(int count) {
    Random& r = random();
    r.reseed(0);
    std::vector<Particle> records(static_cast<size_t>(std::max(count, 0)));
    for (Particle& p : records) {
        p.velocity = Vec3(0.0f);
        p.position = r.onUnitSphere() * 0.5f;
        p.axis = r.onUnitSphere();
        p.random.x = r.value();
        p.random.y = r.value();
        p.random.z = r.value();
        const float u = std::clamp(r.value(), 0.0f, 1.0f);
        p.color = colorMin + (colorMax - colorMin) * u;
        p.age = 1.0f;
    }
    return records;
}

void ParticleSystemGPGPU::onEnable() {
    gpu_ = world().service<GpuCompute>();
    CheckResources();
}

void ParticleSystemGPGPU::onDisable() {
    if (particlesBuffer_) particlesBuffer_->release();
    particlesBuffer_.reset();
}

void ParticleSystemGPGPU::CheckResources() {
    kernelIndex_ = updateShader ? updateShader->findKernel("CSMain") : -1;
    CheckMaterial();
    CheckParticlesBuffer();
}

void ParticleSystemGPGPU::CheckMaterial() {
    if (!renderShader) return;
    if (renderMaterial_ && renderMaterial_->shader == renderShader->name) return;
    // Made here and owned here: no scene file holds it, and it lives as long as the component.
    auto material = std::make_unique<Material>();
    material->shader = renderShader->name;
    material->name = renderShader->name + " (particles)";
    renderMaterial_ = std::move(material);
}

bool ParticleSystemGPGPU::CheckParticlesBuffer() {
    if (particlesBuffer_ && particlesBuffer_->count() == numParticles) return false;
    if (particlesBuffer_) particlesBuffer_->release();
    particlesBuffer_.reset();
    if (numParticles < 1 || numParticles > kMaxParticles) {
        log().error(gameObject().path() + " ParticleSystemGPGPU: numParticles should be between 1 and " +
                    std::to_string(kMaxParticles) + ", not " + std::to_string(numParticles));
        return false;
    }
    particlesBuffer_ = std::make_unique<ComputeBuffer>(numParticles, static_cast<int>(sizeof(Particle)));
    const std::vector<Particle> records = InitializeParticles(numParticles);
    particlesBuffer_->setData(std::span<const Particle>(records));
    return true;
}

void ParticleSystemGPGPU::update() {
    if (!paused) UpdateParticles();
}

void ParticleSystemGPGPU::UpdateParticles() {
    if (kernelIndex_ == -1 || !updateShader || !particlesBuffer_ || !gpu_) return;
    ComputeShader& cs = *updateShader;
    cs.setBuffer(kernelIndex_, "particles", particlesBuffer_.get());
    cs.setTexture(kernelIndex_, "velocity_field", velocityField.get());
    cs.setFloat("velocity_smoothing", velocitySmoothing);
    cs.setFloat("color_smoothing", colorSmoothing);
    cs.setFloat("lifetime", lifetime);
    cs.setFloat("speed", speed);
    cs.setFloat("dt", time().deltaTime());
    cs.setFloat("field_power", fieldPower);
    cs.setFloat("orbit_motion", orbitMotion);
    cs.setFloat("field_motion", fieldMotion);
    cs.setFloat("spawn_radius_min", spawnRadiusMin);
    cs.setFloat("spawn_radius_max", spawnRadiusMax);
    cs.setVector("color_min", colorMin);
    cs.setVector("color_max", colorMax);
    cs.setFloat("velocity_to_color", velocityToColor);
    cs.setFloat("axis_spread", axisSpread);
    cs.setFloat("time", time().time());
    gpu_->dispatch(cs, kernelIndex_, particlesBuffer_->count() / kGroupSize, 1, 1);
}

void ParticleSystemGPGPU::afterRender(Camera&) {
    RenderParticles();
}

void ParticleSystemGPGPU::RenderParticles() {
    if (!renderMaterial_ || !particlesBuffer_ || !gpu_) return;
    Material& m = *renderMaterial_;
    // A texture path is set only when it changes, so the frame copies no text.
    if (!particleTex)
        m.setTexture("_MainTex", std::string());
    else if (m.getTexture("_MainTex") != particleTex->path)
        m.setTexture("_MainTex", particleTex->path);
    m.setFloat("_SizeMin", sizeMin);
    m.setFloat("_SizeMax", sizeMax);
    m.setFloat("_SizeContrast", sizeContrast);
    m.setFloat("_SizeDistribution", sizeDistribution);
    m.setFloat("_SmoothWithSize", smoothWithSize);
    m.setFloat("_SizeSmoothOffset", sizeSmoothOffset);
    m.setFloat("_SizeToSmoothExpMul", sizeToSmoothExpMul);
    m.setMatrix("_LocalToWorldMatrix", transform().localToWorldMatrix());
    m.setBuffer("particles", particlesBuffer_.get());
    gpu_->drawProceduralPoints(m, 0, particlesBuffer_->count(), 1);
}
