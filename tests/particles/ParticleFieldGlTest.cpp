// The particle field on OpenGL 4.3 (offscreen; Mesa's software driver without a GPU): the kernel runs
// over the buffer on the GPU, and the points are drawn into both eyes.
#include <gtest/gtest.h>

#include <cstring>

#include "app/Startup.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/SimulatedClock.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"
#include "engine/render/gl/GlCompute.h"
#include "engine/render/gl/GlRenderer.h"
#include "particles/ParticleSystemGPGPU.h"
#include "particles/VRParticlesMatrixSetter.h"

namespace {

using Particle = ParticleSystemGPGPU::Particle;

// Moves every record it reaches one unit along x and gives it the frame's dt as its age.
const char* kShiftKernel = R"(#pragma kernel CSMain
layout(local_size_x = 32) in;
layout(std430) buffer particles { float records[]; };
uniform float dt;
void CSMain() {
    uint base = gl_GlobalInvocationID.x * 17u;
    records[base] += 1.0;
    records[base + 16u] = dt;
}
)";

struct GlField : ::testing::Test {
    std::unique_ptr<World> owned = start();
    World& world = *owned;
    GlRenderer& renderer = static_cast<GlRenderer&>(*world.service<RenderService>());
    Scene& scene = world.scenes().createScene("gl");
    std::unique_ptr<ComputeShader> kernel = ComputeShader::fromSource(kShiftKernel, "shaders/shift.compute");
    Shader* points = static_cast<Shader*>(world.service<AssetStore>()->load(
        std::type_index(typeid(Shader)), "shaders/Stillroom/ParticleField.glsl"));
    ParticleSystemGPGPU* system = nullptr;
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;

    static std::unique_ptr<World> start() {
        StartOptions o;
        o.clock = std::make_unique<SimulatedClock>(72.0);
        o.backends.renderer = Backend::Real;
        o.render.eyeWidth = 160;
        o.render.eyeHeight = 120;
        return startWorld(std::move(o));
    }
    GlField() {
        renderer.setReticleShown(false);
        SceneObject* head = scene.createObject("Head");
        head->setTag("MainCamera");
        head->transform().setPosition(Vec3(0, 1.6f, 0));
        auto* camera = head->addComponent<Camera>();
        camera->stereo = true;
        camera->nearClipPlane = 0.05f;
        head->addComponent<VRParticlesMatrixSetter>();
    }
    ParticleSystemGPGPU& make(int count, bool render = true) {
        SceneObject* o = scene.createObject("Field");
        o->transform().setPosition(Vec3(0, 1.6f, 1.5f));
        o->setActive(false);
        system = o->addComponent<ParticleSystemGPGPU>();
        system->numParticles = count;
        system->updateShader = kernel.get();
        if (render) system->renderShader = points;
        system->colorMin = system->colorMax = Color(1.0f);
        system->sizeMin = system->sizeMax = 0.08f;
        o->setActive(true);
        return *system;
    }
    std::vector<Particle> records() const {
        std::vector<Particle> out(static_cast<size_t>(system->particlesBuffer()->count()));
        system->particlesBuffer()->getData(out.data());
        return out;
    }
    void frame() {
        world.step();
        pixels = renderer.readPixels(width, height);
    }
    // The summed brightness of an eye's half of the picture.
    double light(int eye) const {
        double sum = 0;
        for (int y = 0; y < height; ++y)
            for (int x = eye * width / 2; x < (eye + 1) * width / 2; ++x)
                sum += pixels[(static_cast<size_t>(y) * width + x) * 4];
        return sum;
    }
};

TEST_F(GlField, TheKernelAdvancesEveryFullGroupAndLeavesTheRestAsTheyStarted) {
    make(1000);
    const auto first = records();
    frame();
    const auto after = records();
    for (size_t i = 0; i < 992; ++i) {
        EXPECT_FLOAT_EQ(after[i].position.x, first[i].position.x + 1.0f) << i;
        EXPECT_FLOAT_EQ(after[i].age, 1.0f / 72.0f) << i;
        EXPECT_EQ(after[i].axis, first[i].axis) << i;
    }
    for (size_t i = 992; i < 1000; ++i)
        EXPECT_EQ(std::memcmp(&after[i], &first[i], sizeof(Particle)), 0)
            << "record " << i << " is not simulated";
    EXPECT_EQ(static_cast<GlCompute*>(world.service<GpuCompute>())->dispatches(), 1);
}

TEST_F(GlField, FewRecordsAreDrawnInBothEyesWithParallaxAndWithoutARenderShaderNothingIs) {
    make(20);
    frame();
    ASSERT_EQ(width, 320);
    EXPECT_GT(light(0), 0.0);
    EXPECT_GT(light(1), 0.0);
    // The same points seen from two places: the eyes' pictures differ.
    size_t differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x)
            differing += pixels[(static_cast<size_t>(y) * width + x) * 4] !=
                         pixels[(static_cast<size_t>(y) * width + x + width / 2) * 4];
    EXPECT_GT(differing, 0u);
    EXPECT_FLOAT_EQ(records()[0].position.x, system->InitializeParticles(20)[0].position.x)
        << "fewer than 32: not simulated";

    system->gameObject().setActive(false);
    make(20, /*render=*/false);
    frame();
    EXPECT_EQ(light(0) + light(1), 0.0);
}

}  // namespace
