// The chanting scene through the real decoder: synthesised mantra words played into the simulated
// microphone reach the practice, each filling the first chakra by one seventh.
#include <gtest/gtest.h>

#include "app/Startup.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Microphone.h"
#include "engine/audio/SimulatedCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/SimulatedClock.h"
#include "engine/core/World.h"
#include "practices/lvl.h"

namespace {

TEST(ChantingDecoding, EachWordFillsTheFirstChakraByOneSeventh) {
    StartOptions options;
    options.clock = std::make_unique<SimulatedClock>(72.0);
    std::unique_ptr<World> world = startWorld(std::move(options));
    MemoryLogSink logged;  // the scene's DisableLogs switches the log off: watch what is written all the same
    world->log().addObserver(&logged);
    world->scenes().setActiveScene(SceneLoader(*world).loadFile("scenes/chanting.json"));
    Scene& scene = *world->scenes().activeScene();
    auto* practice = scene.find("Practice")->getComponent<lvl>();
    auto* chakra = scene.find("Chakras/Muladhara")->getComponent<ChakraControl>();
    ASSERT_TRUE(practice && chakra);

    auto& capture = static_cast<SimulatedCapture&>(world->service<Microphone>()->backend());
    // A word in the first 5 s (dropped), then one word every 6 s.
    const std::pair<double, const char*> words[] = {{2.0, "audio/spoken/lamb-slt.wav"},
                                                    {6.0, "audio/spoken/lamb-rms.wav"},
                                                    {12.0, "audio/spoken/plum-rms.wav"},
                                                    {18.0, "audio/spoken/long-kal16.wav"}};
    for (const auto& [at, word] : words)
        capture.play(SimulatedCapture::kDefaultDevice, *world->service<AssetStore>()->load<AudioClip>(word),
                     at);

    world->runUntil(5.5);
    EXPECT_EQ(logged.count("Recognize lamb"), 1);
    EXPECT_EQ(practice->currentLVL, 0.0f);
    // After each word's fill, one seventh more (and the share of the fill's last frame, at most 1/72 s).
    for (int i = 1; i <= 3; ++i) {
        world->runUntil(6.5 + 6.0 * i);
        EXPECT_FALSE(practice->pumpit) << i;
        EXPECT_GE(practice->currentLVL, static_cast<float>(i) / 7.0f - 1e-5f) << i;
        EXPECT_LE(practice->currentLVL, static_cast<float>(i) * (1.0f / 7.0f + 1.0f / 72.0f / 35.0f) + 1e-5f)
            << i;
        EXPECT_NEAR(chakra->alpha, practice->currentLVL * 0.8f + 0.2f, 1e-6f);
    }
    EXPECT_EQ(practice->current, 0);
    EXPECT_EQ(logged.count("Recognize "), 4);
    EXPECT_EQ(logged.count("crash:"), 0);
    world->log().removeObserver(&logged);
}

}  // namespace
