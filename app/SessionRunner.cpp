#include "app/SessionRunner.h"

#include <chrono>
#include <ostream>
#include <stdexcept>

#include "app/FailureFilter.h"
#include "app/RenderStats.h"
#include "app/RunSummary.h"
#include "app/Session.h"
#include "app/SessionRun.h"
#include "app/Snapshots.h"
#include "app/Startup.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Format.h"
#include "engine/core/SimulatedClock.h"
#include "engine/core/World.h"
#include "engine/render/RenderService.h"

int SessionRunner::run(const std::string& sessionFile) {
    const auto wallStart = std::chrono::steady_clock::now();
    Session session;
    Snapshots snapshots;
    try {
        Json doc = readJsonFile(sessionFile, sessionFile);
        session = Session::parse(doc, sessionFile);
        snapshots = Snapshots::parse(doc, sessionFile, snapshotEvery_, session.duration, session.fps,
                                     SnapshotFolder(snapshotFolder_));
    } catch (const LoadError& e) {
        err_ << "stillroom: " << e.what() << "\n";
        return 2;
    }
    if (!snapshots.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(snapshotFolder_, ec);
        if (ec) {
            err_ << "stillroom: snapshot folder '" << snapshotFolder_.string() << "': " << ec.message()
                 << "\n";
            return 2;
        }
    }

    std::unique_ptr<World> owned;
    try {
        StartOptions start;
        start.content = contentRoot_;
        start.clock = std::make_unique<SimulatedClock>(session.fps);
        start.verbose = verbose_;
        start.audioOut = audioOut_;
        // Snapshots are drawn offscreen, only in the frames they fall due in.
        if (!snapshots.empty()) {
            start.backends.renderer = Backend::Real;
            start.render.drawEveryFrame = false;
        }
        // A headset needs a picture every frame, drawn with the OpenGL context its session runs on.
        if (headset_) {
            start.backends.display = Backend::Real;
            start.backends.renderer = Backend::Real;
            start.render.drawEveryFrame = true;
        }
        start.render.countCalls = stats_;
        owned = startWorld(std::move(start));
    } catch (const LoadError& e) {
        err_ << "stillroom: " << e.what() << "\n";
        return 2;
    } catch (const std::runtime_error& e) {
        err_ << "stillroom: " << sessionFile << ": " << (headset_ ? "the headset" : "snapshots")
             << " need OpenGL: " << e.what() << "\n";
        return 2;
    }
    World& world = *owned;
    try {
        if (extraTypes_) extraTypes_(*world.service<TypeRegistry>());
        FailureFilter failures(out_);
        std::ostream quietOut(&failures);
        SessionRun run(session, world, quiet_ ? quietOut : out_, std::move(snapshots));

        auto lastReport = wallStart;
        bool reported = false;
        while (!run.done()) {
            run.frame();
            if (progress_ && (world.time().frameCount() & 63) == 0) {
                auto now = std::chrono::steady_clock::now();
                if (now - wallStart > std::chrono::seconds(3) && now - lastReport > std::chrono::seconds(2)) {
                    lastReport = now;
                    reported = true;
                    err_ << "\rstillroom: " << formatFixed(world.time().timeAsDouble(), 1) << " / "
                         << formatFixed(session.duration, 1) << " s" << std::flush;
                }
            }
        }
        if (reported) err_ << "\n";
        const int code = run.finish();
        quietOut.flush();
        RunSummary summary = run.summary();
        summary.wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        out_ << summary.line() << "\n";
        if (stats_) out_ << RenderStats::line(world.service<RenderService>()) << "\n";
        return code;
    } catch (const LoadError& e) {
        err_ << "stillroom: " << e.what() << "\n";
        return 2;
    }
}
