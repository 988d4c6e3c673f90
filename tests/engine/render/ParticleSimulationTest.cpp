#include <gtest/gtest.h>

#include <memory>

#include "RenderWorld.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSimulation.h"
#include "engine/render/ParticleSystem.h"

namespace {

// Counts, late in each frame, the particles of a system that comes after it in scene order; and sets
// the start colour in update.
class LateReader : public Behaviour {
public:
    ParticleSystem* system = nullptr;
    int seen = 0;
    Color colour{0.0f};

protected:
    void update() override {
        if (system) system->startColor = colour;
    }
    void lateUpdate() override { seen = system ? system->particleCount() : -1; }
};

TEST(ParticleSimulation, ALateReaderSeesThisFramesBirthsWhateverItsPlace) {
    RenderWorld w;
    w.world.addService(std::make_unique<ParticleSimulation>(w.world));
    Scene& scene = w.world.scenes().createScene("test");
    auto* reader = scene.createObject("Reader")->addComponent<LateReader>();
    auto* ps = scene.createObject("Sparks")->addComponent<ParticleSystem>();
    ps->emissionRate = 72.0f * 3;  // three a frame
    ps->startLifetime = 10.0f;
    reader->system = ps;
    reader->colour = Color(1, 0, 0, 1);
    EXPECT_EQ(w.world.service<ParticleSimulation>()->systems().size(), 1u);

    w.world.step();
    EXPECT_EQ(ps->particleCount(), 3);
    EXPECT_EQ(reader->seen, 3);
    for (const auto& p : ps->particles())
        EXPECT_EQ(p.startColor, Color(1, 0, 0, 1));  // the colour set in update of the same frame
    w.world.step();
    EXPECT_EQ(reader->seen, 6);

    // A system switched off leaves the simulation and stands still.
    ps->gameObject().setActive(false);
    EXPECT_EQ(w.world.service<ParticleSimulation>()->systems().size(), 0u);
}

}  // namespace
