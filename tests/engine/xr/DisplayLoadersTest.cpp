#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "RecordingLoader.h"
#include "engine/core/Logger.h"
#include "engine/xr/DisplayLoaders.h"
#include "engine/xr/MockHmdLoader.h"
#include "engine/xr/OpenXrLoader.h"
#include "engine/xr/StereoDisplay.h"

namespace {

using Calls = std::vector<std::string>;

// The manager under test with what it works on. It sits behind a pointer so that a test can
// destroy it early and still read the calls, the log lines and the display afterwards.
struct Manager {
    Logger log;
    MemoryLogSink lines;
    StereoDisplay display;
    Calls calls;
    std::unique_ptr<DisplayLoaders> loaders = std::make_unique<DisplayLoaders>(display, log);
    Manager() { log.addSink(&lines); }
    ~Manager() {
        // The manager goes first, while the sink is still attached and the display and call list
        // its loaders use still exist. After a test has reset it already, this does nothing.
        loaders.reset();
        log.removeSink(&lines);
    }
    // The order of these calls matters: loaders are tried in the order they were added.
    void add(const char* name, bool available) {
        loaders->add(std::make_unique<RecordingLoader>(calls, name, available));
    }
};

TEST(DisplayLoaders, TheFirstLoaderThatInitialisesBecomesActive) {
    Manager m;
    m.add("Headset", false);
    m.add("Simulator", true);
    m.add("Spare", true);
    EXPECT_TRUE(m.loaders->initializeLoaderSync());
    ASSERT_NE(m.loaders->activeLoader(), nullptr);
    EXPECT_STREQ(m.loaders->activeLoader()->name(), "Simulator");
    EXPECT_TRUE(m.lines.contains("display loader Headset failed: not connected"));
    // Asked again while one is active, the manager keeps it and tries nothing.
    EXPECT_TRUE(m.loaders->initializeLoaderSync());
    // Two entries cover both requests: Spare was never tried, and the second request initialised
    // nothing again.
    EXPECT_EQ(m.calls, (Calls{"Headset.initialize", "Simulator.initialize"}));
}

TEST(DisplayLoaders, SubsystemsRunBetweenStartAndStopAndTheDisplayFollows) {
    Manager m;
    m.add("Simulator", true);
    m.loaders->startSubsystems();  // nothing is active yet: nothing starts
    EXPECT_FALSE(m.display.enabled());
    m.loaders->initializeLoaderSync();
    m.loaders->startSubsystems();
    // Start and stop are each asked for twice in a row, but the list at the end shows that the
    // loader hears only the first of each pair.
    m.loaders->startSubsystems();
    EXPECT_TRUE(m.display.enabled());
    EXPECT_EQ(m.display.device(), "Simulator");
    m.loaders->stopSubsystems();
    m.loaders->stopSubsystems();
    EXPECT_FALSE(m.display.enabled());
    m.loaders->startSubsystems();
    m.loaders->deinitializeLoader();  // still running: stopped first
    EXPECT_EQ(m.loaders->activeLoader(), nullptr);
    EXPECT_FALSE(m.display.enabled());
    // With nothing active any more, this adds no second deinitialize to the list.
    m.loaders->deinitializeLoader();
    EXPECT_EQ(m.calls, (Calls{"Simulator.initialize", "Simulator.start", "Simulator.stop", "Simulator.start",
                              "Simulator.stop", "Simulator.deinitialize"}));
}

TEST(DisplayLoaders, NoLoaderAvailableLeavesNoneActive) {
    Manager m;
    m.add("Headset", false);
    EXPECT_FALSE(m.loaders->initializeLoaderSync());
    EXPECT_EQ(m.loaders->activeLoader(), nullptr);
    // Without an active loader these three calls must reach no one; the refused loader gets
    // neither a stop nor a deinitialize.
    m.loaders->startSubsystems();
    m.loaders->stopSubsystems();
    m.loaders->deinitializeLoader();
    EXPECT_EQ(m.calls, (Calls{"Headset.initialize"}));
    EXPECT_TRUE(m.lines.contains("no display loader initialised"));
}

TEST(DisplayLoaders, AManagerGoingAwayLetsItsLoaderGo) {
    Manager m;
    m.add("Simulator", true);
    m.loaders->initializeLoaderSync();
    m.loaders->startSubsystems();
    m.loaders.reset();
    // Destroying the manager while its loader runs gives the same ending as an explicit shutdown:
    // stop, then deinitialize.
    EXPECT_EQ(m.calls,
              (Calls{"Simulator.initialize", "Simulator.start", "Simulator.stop", "Simulator.deinitialize"}));
    EXPECT_FALSE(m.display.enabled());
}

TEST(DisplayLoaders, ALoaderThatLosesItsDeviceOrCannotStartHandsOverToTheNextOne) {
    Manager m;
    m.add("Headset", true);
    m.add("Broken", true);
    m.add("Simulator", true);
    m.loaders->initializeLoaderSync();
    m.loaders->startSubsystems();
    static_cast<RecordingLoader*>(m.loaders->loaders()[1].get())->setStarts(false);
    m.calls.clear();
    m.loaders->loseActive("unplugged");
    // The one that cannot start is let go too; the display runs on the next.
    EXPECT_EQ(m.calls, (Calls{"Headset.stop", "Headset.deinitialize", "Broken.initialize", "Broken.start",
                              "Broken.deinitialize", "Simulator.initialize", "Simulator.start"}));
    EXPECT_STREQ(m.loaders->activeLoader()->name(), "Simulator");
    EXPECT_TRUE(m.loaders->subsystemsRunning());
    EXPECT_EQ(m.display.device(), "Simulator");
    EXPECT_EQ(m.lines.count("takes over"), 1);
    EXPECT_TRUE(m.lines.contains("display loader Headset: unplugged; Simulator takes over"));
    // The last one losing its device leaves none, and says so.
    m.loaders->loseActive("gone");
    EXPECT_EQ(m.loaders->activeLoader(), nullptr);
    EXPECT_FALSE(m.display.enabled());
    EXPECT_TRUE(m.lines.contains("display loader Simulator: gone; no display loader takes over"));
}

TEST(DisplayLoaders, AFailedStartIsReportedAndTheNextLoaderRuns) {
    Manager m;
    m.add("Headset", true);
    m.add("Simulator", true);
    static_cast<RecordingLoader*>(m.loaders->loaders()[0].get())->setStarts(false);
    m.loaders->initializeLoaderSync();
    m.loaders->startSubsystems();
    EXPECT_STREQ(m.loaders->activeLoader()->name(), "Simulator");
    EXPECT_EQ(m.display.device(), "Simulator");
    EXPECT_TRUE(m.lines.contains("display loader Headset: cannot start: no picture; Simulator takes over"));
    m.loaders->stopSubsystems();
    EXPECT_FALSE(m.display.enabled());
}

TEST(DisplayLoaders, OpenXrWithoutARuntimeFailsCleanlyAndTheSimulatorTakesOver) {
    // Point the OpenXR loader at a runtime that is not there (the machine may have a real one).
    ::setenv("XR_RUNTIME_JSON", "/nonexistent/stillroom-runtime.json", 1);
    Manager m;
    m.loaders->add(std::make_unique<OpenXrLoader>());
    m.loaders->add(std::make_unique<MockHmdLoader>());
    EXPECT_TRUE(m.loaders->initializeLoaderSync());
    ASSERT_NE(m.loaders->activeLoader(), nullptr);
    EXPECT_STREQ(m.loaders->activeLoader()->name(), "MockHMD");
    EXPECT_TRUE(m.lines.contains("display loader OpenXR failed: ")) << m.lines.lines.size();
    m.loaders->startSubsystems();
    EXPECT_EQ(m.display.device(), "MockHMD");
    EXPECT_EQ(m.display.stereoRenderingMode(), StereoRenderingMode::SinglePassInstanced);
    EXPECT_EQ(m.display.eyeTextureWidth(), MockHmdLoader::kEyeWidth);
    ::unsetenv("XR_RUNTIME_JSON");
}

TEST(DisplayLoaders, LoadersByTheirProjectNames) {
    EXPECT_STREQ(makeDisplayLoader("MockHMD")->name(), "MockHMD");
    EXPECT_STREQ(makeDisplayLoader("OpenXR")->name(), "OpenXR");
    // An unknown name gives null, and letter case counts.
    EXPECT_EQ(makeDisplayLoader("Oculus"), nullptr);
    EXPECT_EQ(makeDisplayLoader("mockhmd"), nullptr);
}

TEST(StereoDisplay, EyeTexturesAtTheDisplayResolutionTimesTheScale) {
    StereoDisplay d;
    EXPECT_EQ(d.eyeTextureWidth(), 0);  // no device
    d.open("Simulator", 1000, 800, StereoRenderingMode::SinglePassInstanced);
    EXPECT_TRUE(d.setEyeTextureResolutionScale(1.5f));
    // 1000 x 1.5 = 1500 wide, and 800 x 1.5 = 1200 high.
    EXPECT_EQ(d.eyeTextureWidth(), 1500);
    EXPECT_EQ(d.eyeTextureHeight(), 1200);
    // Zero, negative, infinite and NaN scales are refused, and the 1.5 set before stays.
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::infinity(), std::nanf("")})
        EXPECT_FALSE(d.setEyeTextureResolutionScale(bad)) << bad;
    EXPECT_FLOAT_EQ(d.eyeTextureResolutionScale(), 1.5f);
    d.close();
    EXPECT_FALSE(d.enabled());
    EXPECT_FLOAT_EQ(d.eyeTextureResolutionScale(), 1.5f);  // a setting of the run, not of the device
    EXPECT_STREQ(stereoRenderingModeName(StereoRenderingMode::SinglePassInstanced), "SinglePassInstanced");
}

}  // namespace
