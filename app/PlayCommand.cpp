#include "app/PlayCommand.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <stdexcept>

#include "app/DesktopSimulator.h"
#include "app/Startup.h"
#include "engine/assets/ContentPaths.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Format.h"
#include "engine/core/RealTimeClock.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/xr/GazeReticle.h"

namespace {
// Log lines go to the terminal while the window shows the scene.
class TerminalSink : public LogSink {
public:
    explicit TerminalSink(std::ostream& out) : out_(out) {}
    void write(const LogLine& line) override {
        out_ << logLevelName(line.level) << ": " << line.text << "\n";
    }

private:
    // Only a reference, so the stream must outlive the sink.
    std::ostream& out_;
};

// "portal-12.3s.png" in the current folder (the scene's name and the time played), never one already there.
std::filesystem::path snapshotName(World& world) {
    const Scene* scene = world.scenes().activeScene();
    const std::string stem = (scene ? scene->name() : std::string("play")) + "-" +
                             formatFixed(world.time().timeAsDouble(), 1) + "s";
    std::filesystem::path name = stem + ".png";
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(name, ec); ++n)
        name = stem + "-" + std::to_string(n) + ".png";
    return name;
}

}  // namespace

std::string playHelp() {
    return std::string(
               "usage: stillroom play [--verbose] [--audio-out FILE.wav] [SCENE]\n"
               "Opens a window on the desktop and plays the scene (a content path such as scenes/orb.json, "
               "or the\n"
               "build list's first scene) in real time, both eyes side by side, with the sound output and "
               "the\n"
               "microphone. Log lines go to the terminal. Keys:\n") +
           DesktopSimulator::keys() +
           "  --verbose             let the speech decoder print its configuration and progress notes on "
           "stderr\n"
           "  --audio-out FILE.wav  also write the sound to FILE.wav (48 kHz stereo; also without a sound "
           "device)\n"
           "Exit code 2 without a display or for a bad scene file.\n";
}

int playScene(const std::filesystem::path& content, const std::string& sceneArg, const PlayOptions& options,
              std::ostream& out, std::ostream& err) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) {
        err << "stillroom play: no display to open a window on (DISPLAY is not set)\n";
        return 2;
    }
    std::unique_ptr<World> owned;
    TerminalSink terminal(out);
    try {
        StartOptions start;
        start.content = content;
        start.clock = std::make_unique<RealTimeClock>();
        start.backends.renderer = Backend::Real;
        start.backends.audio = Backend::Real;
        start.backends.microphone = Backend::Real;
        start.backends.input = Backend::Real;
        start.backends.display = Backend::Real;
        start.render.window = true;
        start.render.eyeWidth = 640;
        start.render.eyeHeight = 720;
        start.render.title = "Stillroom";
        start.logSink = &terminal;
        start.verbose = options.verbose;
        start.audioOut = options.audioOut;
        owned = startWorld(std::move(start));
    } catch (const LoadError& e) {
        err << "stillroom: " << e.what() << "\n";
        return 2;
    } catch (const std::runtime_error& e) {
        err << "stillroom play: " << e.what() << "\n";
        return 2;
    }
    World& world = *owned;
    auto* renderer = dynamic_cast<GlRenderer*>(world.service<RenderService>());
    if (!renderer || !renderer->hasWindow()) {
        err << "stillroom play: no window could open on this display\n";
        world.log().removeSink(&terminal);
        return 2;
    }
    try {
        if (sceneArg.empty())
            world.scenes().loadNow(0);
        else
            world.scenes().setActiveScene(SceneLoader(world).loadFile(sceneArg));
    } catch (const std::exception& e) {
        err << "stillroom: " << e.what() << "\n";
        world.log().removeSink(&terminal);
        return 2;
    }
    DesktopSimulator& desk = world.addService(std::make_unique<DesktopSimulator>(world));
    out << "stillroom: playing " << world.scenes().activeScene()->name() << " ("
        << renderer->context().description() << "); Escape quits\n";
    GazeReticle* reticle = world.service<GazeReticle>();
    while (!desk.quitRequested() && !world.quitRequested()) {
        renderer->setReticleShown(desk.gazePointing());
        if (reticle) reticle->setPointing(desk.gazePointing());
        // F12: this frame's picture of both eyes, as a session's snapshots are written.
        std::filesystem::path shot;
        if (desk.takeSnapshotRequest()) {
            shot = snapshotName(world);
            renderer->captureFrame(shot);
        }
        world.step();
        if (!shot.empty()) {
            std::error_code ec;
            const std::string shown = std::filesystem::absolute(shot, ec).string();
            if (std::filesystem::is_regular_file(shot, ec))
                out << "stillroom: snapshot " << shown << "\n";
            else
                err << "stillroom play: snapshot " << shown << " could not be written\n";
        }
    }
    world.log().removeSink(&terminal);
    world.scenes().unload();
    return 0;
}
