/*
 * Checks that the stereo display starts and stops with the scenes that carry a DisableLogs, that
 * the log goes silent from then on, and what XRConfigurator does once a display runs. Startup
 * builds a world with a recording loader and a three-entry build list; a test loads scenes by
 * index and compares the loader's calls in order. The last two tests add the components directly
 * to an object in the live scene.
 */
#include <gtest/gtest.h>

#include "RigWorld.h"
#include "engine/xr/DisplayLoaders.h"
#include "engine/xr/StereoDisplay.h"
#include "rig/DisableLogs.h"
#include "rig/XRConfigurator.h"
#include "tests/engine/xr/RecordingLoader.h"

namespace {

using Calls = std::vector<std::string>;

// A run without the project file: its display-loader manager holds one recording loader, and the build
// list's scenes are made here: "with" carries a DisableLogs, "without" does not.
struct Startup {
    // Declared before the world so that it is destroyed after it: the recording loader writes its
    // calls here for as long as the world lives.
    Calls calls;
    RigWorld w{false};
    StereoDisplay& display = *w.world.service<StereoDisplay>();
    DisplayLoaders* manager = nullptr;

    explicit Startup(bool withManager = true, bool available = true) {
        if (withManager) {
            manager = &w.world.addService(std::make_unique<DisplayLoaders>(display, w.world.log()));
            manager->add(std::make_unique<RecordingLoader>(calls, "Headset", available));
        }
        // Two entries in a row carry the component, so a test can go from one running display
        // straight to the next.
        w.world.project().scenes = {"with", "with", "without"};
        w.world.scenes().setLoader([](World& world, const std::string& path, int) {
            auto scene = std::make_unique<Scene>(world, path);
            // The object is created dormant and handed to the scene once its component is on it,
            // while the outgoing scene may still be running its own display.
            SceneObject* display = scene->createDormant("Display");
            if (path == "with") display->addComponent<DisableLogs>();
            scene->holdRoot(*display);
            return scene;
        });
    }
    void load(int index) {
        w.world.scenes().loadScene(index);
        w.world.step();
    }
};

TEST(DisableLogs, TheDisplayRunsWithEachSceneAndTheLogStaysOff) {
    Startup s;
    s.w.world.log().info("before");
    s.load(0);
    s.w.world.log().info("after");
    EXPECT_EQ(s.calls, (Calls{"Headset.initialize", "Headset.start"}));
    EXPECT_TRUE(s.display.enabled());
    s.load(1);  // the outgoing scene's display stops before the incoming one's starts
    EXPECT_EQ(s.calls, (Calls{"Headset.initialize", "Headset.start", "Headset.stop", "Headset.deinitialize",
                              "Headset.initialize", "Headset.start"}));
    s.load(2);  // a scene without one stops the display and starts nothing
    // The six calls so far plus one stop and one deinitialize.
    EXPECT_EQ(s.calls.size(), 8u);
    EXPECT_EQ(s.calls.back(), "Headset.deinitialize");
    EXPECT_FALSE(s.display.enabled());
    EXPECT_EQ(s.manager->activeLoader(), nullptr);
    // The scene without a DisableLogs does not turn the log back on, and even an error is dropped.
    s.w.world.log().error("later");
    EXPECT_TRUE(s.w.logged.contains("before"));
    EXPECT_FALSE(s.w.logged.contains("after"));
    EXPECT_FALSE(s.w.logged.contains("later"));
}

// The unavailable loader fails in initialize, so no start follows, and leaving the scene calls
// neither stop nor deinitialize.
TEST(DisableLogs, AFailedStartLeavesNothingToStop) {
    Startup s(true, false);
    s.load(0);
    s.load(2);
    EXPECT_EQ(s.calls, (Calls{"Headset.initialize"}));
    EXPECT_FALSE(s.display.enabled());
}

TEST(DisableLogs, WithoutALoaderManagerOnlyTheLogGoesOff) {
    Startup s(false);
    s.load(0);
    s.load(2);
    s.w.world.log().info("after");
    EXPECT_FALSE(s.w.logged.contains("after"));
    EXPECT_FALSE(s.display.enabled());
}

TEST(DisableLogs, TheProjectsLoadersRunTheStereoSimulatorHeadless) {
    RigWorld w;  // content/project.json lists its loaders; a headless run gets the simulator
    auto* manager = w.world.service<DisplayLoaders>();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->loaders().size(), 1u);
    // The component acts as soon as it is added to a live object, so the checks below need no
    // frame.
    w.object("Display")->addComponent<DisableLogs>();
    EXPECT_STREQ(manager->activeLoader()->name(), "MockHMD");
    EXPECT_EQ(w.world.service<StereoDisplay>()->device(), "MockHMD");
}

TEST(XRConfigurator, FixesTheEyeTextureScaleAndReportsTheModeWhileTheDisplayRuns) {
    const struct {
        const char* what;
        bool displayOn;
        bool disableLogsFirst;
        float scale;
        bool lineLogged;
    } cases[] = {
        {"stereo off: nothing", false, false, 0.5f, false},
        {"stereo on", true, false, 1.0f, true},
        {"after a DisableLogs the line is dropped", false, true, 1.0f, false},
    };
    for (const auto& c : cases) {
        Startup s;
        MemoryLogSink seen;  // every line, dropped ones too
        s.w.world.log().addObserver(&seen);
        // A starting value other than 1, so that a scale left alone can be told from one that was
        // set.
        s.display.setEyeTextureResolutionScale(0.5f);
        if (c.displayOn) {
            s.manager->initializeLoaderSync();
            s.manager->startSubsystems();
        }
        SceneObject* o = s.w.object("Display");
        // Added first because it starts the display, which XRConfigurator needs, and silences the
        // log. That is why this row has displayOn false but still expects scale 1.
        if (c.disableLogsFirst) o->addComponent<DisableLogs>();
        o->addComponent<XRConfigurator>();
        EXPECT_FLOAT_EQ(s.display.eyeTextureResolutionScale(), c.scale) << c.what;
        EXPECT_EQ(s.w.logged.contains("Current Stereo Rendering Mode: SinglePass"), c.lineLogged) << c.what;
        // The observer sees the line in both rows where the display runs, which shows that
        // XRConfigurator wrote it and the log dropped it.
        EXPECT_EQ(seen.count("Current Stereo Rendering Mode: SinglePass"),
                  c.displayOn || c.disableLogsFirst ? 1 : 0)
            << c.what;
        // The sink is declared after the world's owner and is destroyed first, so it must be taken
        // off the log here.
        s.w.world.log().removeObserver(&seen);
    }
}

}  // namespace
