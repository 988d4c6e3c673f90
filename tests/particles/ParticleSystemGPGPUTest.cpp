#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "../practices/PracticeWorld.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/NullCompute.h"
#include "particles/ParticleSystemGPGPU.h"

namespace {

using Particle = ParticleSystemGPGPU::Particle;

TEST(ParticleRecord, SeventeenFloatsAtTheirOffsets) {
    EXPECT_EQ(sizeof(Particle), 68u);
    EXPECT_EQ(offsetof(Particle, position), 0u);
    EXPECT_EQ(offsetof(Particle, velocity), 12u);
    EXPECT_EQ(offsetof(Particle, axis), 24u);
    EXPECT_EQ(offsetof(Particle, random), 36u);
    EXPECT_EQ(offsetof(Particle, color), 48u);
    EXPECT_EQ(offsetof(Particle, age), 64u);
}

struct GpuField : ::testing::Test {
    PracticeWorld w;
    std::unique_ptr<ComputeShader> kernel = ComputeShader::fromSource(
        "#pragma kernel Other\n#pragma kernel CSMain\nlayout(local_size_x = 32) in;\n", "shaders/t.compute");
    std::unique_ptr<Shader> points = std::make_unique<Shader>();
    NullCompute& gpu = static_cast<NullCompute&>(*w.world.service<GpuCompute>());
    SceneObject* head = w.object("Head");
    SceneObject* object = nullptr;
    ParticleSystemGPGPU* system = nullptr;

    GpuField() {
        points->name = "points";
        head->addComponent<Camera>()->stereo = true;
    }
    // A particle system made enabled with these settings, as a scene would start it.
    ParticleSystemGPGPU& make(int count, bool compute = true, bool render = true) {
        object = w.object("Field");
        object->setActive(false);
        system = object->addComponent<ParticleSystemGPGPU>();
        system->numParticles = count;
        if (compute) system->updateShader = kernel.get();
        if (render) system->renderShader = points.get();
        system->colorMin = Color(0.1f, 0.2f, 0.3f, 0.4f);
        system->colorMax = Color(0.9f, 0.8f, 0.7f, 0.6f);
        system->speed = 0.5f;
        system->sizeMax = 0.03f;
        object->setActive(true);
        return *system;
    }
    std::vector<Particle> records() const {
        std::vector<Particle> out(static_cast<size_t>(system->particlesBuffer()->count()));
        system->particlesBuffer()->getData(out.data());
        return out;
    }
};

bool sameBytes(const std::vector<Particle>& a, const std::vector<Particle>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Particle)) == 0;
}

TEST_F(GpuField, TheFirstRecordsAreTheSameForACountAndReseedTheSharedGenerator) {
    make(50);
    const auto first = system->InitializeParticles(50);
    // The shared generator goes on from seed 0 after 8 draws per record (two per sphere point).
    Random fresh(0);
    for (int i = 0; i < 50 * 8; ++i)
        fresh.value();
    EXPECT_EQ(w.world.random().value(), fresh.value());
    EXPECT_TRUE(sameBytes(system->InitializeParticles(50), first));
    EXPECT_TRUE(sameBytes(records(), first)) << "the buffer holds them";
    for (const Particle& p : first) {
        EXPECT_NEAR(glm::length(p.position), 0.5f, 1e-5f);
        EXPECT_NEAR(glm::length(p.axis), 1.0f, 1e-5f);
        EXPECT_EQ(p.velocity, Vec3(0.0f));
        EXPECT_EQ(p.age, 1.0f);
        for (int c = 0; c < 3; ++c) {
            EXPECT_GE(p.random[c], 0.0f);
            EXPECT_LE(p.random[c], 1.0f);
        }
        // One u for every channel: the colour lies on the line from colorMin to colorMax.
        const float u = (p.color.r - 0.1f) / 0.8f;
        EXPECT_NEAR(p.color.a, 0.4f + 0.2f * u, 1e-5f);
    }
    system->colorMax = system->colorMin;
    for (const Particle& p : system->InitializeParticles(8))
        EXPECT_EQ(p.color, system->colorMin);
}

TEST_F(GpuField, AFrameBindsTheKernelAndDispatchesOneGroupPer32Records) {
    make(1000);
    EXPECT_EQ(system->kernelIndex(), 1);
    const auto before = records();
    w.world.step();
    EXPECT_EQ(gpu.dispatches(), 1);
    EXPECT_EQ(gpu.lastDispatch().shader, kernel.get());
    EXPECT_EQ(gpu.lastDispatch().kernel, 1);
    EXPECT_EQ(gpu.lastDispatch().groupsX, 31);
    EXPECT_EQ(gpu.lastDispatch().groupsY, 1);
    EXPECT_EQ(gpu.lastDispatch().groupsZ, 1);
    EXPECT_EQ(kernel->getBuffer(1, "particles"), system->particlesBuffer());
    EXPECT_EQ(kernel->getBuffer(0, "particles"), nullptr) << "only CSMain is bound";
    EXPECT_FLOAT_EQ(kernel->getFloat("dt"), 1.0f / 72.0f);
    EXPECT_FLOAT_EQ(kernel->getFloat("speed"), 0.5f);
    EXPECT_FLOAT_EQ(kernel->getFloat("velocity_smoothing"), 1.0f);
    EXPECT_EQ(kernel->getVector("color_max"), system->colorMax);
    EXPECT_EQ(kernel->floats().size(), 13u);
    EXPECT_EQ(kernel->vectors().size(), 2u);
    EXPECT_TRUE(sameBytes(records(), before)) << "nothing moves without a GPU";
    // Drawn once after the camera's render, one point per record, with the material's properties.
    EXPECT_EQ(gpu.draws(), 1);
    EXPECT_EQ(gpu.lastDraw().vertexCount, 1000);
    EXPECT_EQ(gpu.lastDraw().instanceCount, 1);
    EXPECT_EQ(gpu.lastDraw().pass, 0);
    Material& m = *system->renderMaterial();
    EXPECT_EQ(m.shader, "points");
    EXPECT_EQ(m.getBuffer("particles"), system->particlesBuffer());
    EXPECT_FLOAT_EQ(m.getFloat("_SizeMax"), 0.03f);
    EXPECT_EQ(m.floats().size(), 7u);
    EXPECT_EQ(m.getMatrix("_LocalToWorldMatrix"), object->transform().localToWorldMatrix());
}

TEST_F(GpuField, FewerThan32RecordsDispatchNoGroupAndAreStillDrawn) {
    make(20);
    w.world.step();
    EXPECT_EQ(gpu.lastDispatch().groupsX, 0);
    EXPECT_EQ(gpu.lastDraw().vertexCount, 20);
    // Each camera draws them.
    w.object("Mirror")->addComponent<Camera>();
    const int draws = gpu.draws();
    w.world.step();
    EXPECT_EQ(gpu.draws(), draws + 2);
}

TEST_F(GpuField, EnablingAgainStartsOverFromTheFirstStateAndANewCountWaitsForACheck) {
    make(64);
    const auto first = records();
    ComputeBuffer* buffer = system->particlesBuffer();
    system->numParticles = 96;
    w.world.step();
    EXPECT_EQ(system->particlesBuffer(), buffer) << "a new count alone changes nothing";
    system->numParticles = 64;
    system->settingsChanged();
    EXPECT_EQ(system->particlesBuffer(), buffer) << "an unchanged count keeps the running records";
    w.world.random().value();
    system->setEnabled(false);
    EXPECT_EQ(system->particlesBuffer(), nullptr);
    system->setEnabled(true);
    EXPECT_TRUE(sameBytes(records(), first));
    system->numParticles = 96;
    system->settingsChanged();
    EXPECT_EQ(system->particlesBuffer()->count(), 96);
    auto grown = records();
    grown.resize(64);
    EXPECT_TRUE(sameBytes(grown, first)) << "the same seed gives the same first records";
}

TEST_F(GpuField, PausedFreezesButDraws) {
    make(64).paused = true;
    w.world.step();
    EXPECT_EQ(gpu.dispatches(), 0);
    EXPECT_EQ(gpu.draws(), 1);
}

TEST_F(GpuField, MissingShaders) {
    make(64, /*compute=*/false);
    w.world.step();
    EXPECT_EQ(system->kernelIndex(), -1);
    EXPECT_EQ(gpu.dispatches(), 0);
    EXPECT_EQ(gpu.draws(), 1) << "drawn in the first state";
    object->setActive(false);
    make(64, true, /*render=*/false);
    const int draws = gpu.draws();
    w.world.step();
    EXPECT_EQ(system->renderMaterial(), nullptr);
    EXPECT_EQ(gpu.draws(), draws) << "no material, no draw";
    EXPECT_EQ(gpu.dispatches(), 1) << "but simulated";
    // A compute shader without CSMain.
    auto other = ComputeShader::fromSource("#pragma kernel Other\n", "shaders/o.compute");
    system->updateShader = other.get();
    system->settingsChanged();
    EXPECT_EQ(system->kernelIndex(), -1);
}

TEST_F(GpuField, ANewRenderShaderReplacesTheMaterial) {
    make(32);
    Material* first = system->renderMaterial();
    system->settingsChanged();
    EXPECT_EQ(system->renderMaterial(), first);
    Shader glow;
    glow.name = "glow";
    system->renderShader = &glow;
    system->settingsChanged();
    EXPECT_EQ(system->renderMaterial()->shader, "glow");
    system->renderShader = points.get();
    system->settingsChanged();
}

TEST_F(GpuField, ACountThatCannotMakeABufferIsNamed) {
    make(0);
    EXPECT_EQ(system->particlesBuffer(), nullptr);
    EXPECT_TRUE(w.logged.contains("numParticles should be between 1 and 16777216, not 0"));
    w.world.step();
    EXPECT_EQ(gpu.dispatches(), 0);
    EXPECT_EQ(gpu.draws(), 0);
}

}  // namespace
