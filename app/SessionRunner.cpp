#include "app/SessionRunner.h"

#include <chrono>
#include <ostream>

#include "app/Session.h"
#include "app/SessionRun.h"
#include "app/Startup.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Format.h"
#include "engine/core/SimulatedClock.h"
#include "engine/core/World.h"

int SessionRunner::run(const std::string& sessionFile) {
    Session session;
    try {
        session = Session::parse(readJsonFile(sessionFile, sessionFile), sessionFile);
    } catch (const LoadError& e) {
        err_ << "stillroom: " << e.what() << "\n";
        return 2;
    }
    // Gaze scripts need the gaze reticle.
    if (!session.gaze.empty()) {
        err_ << "stillroom: " << sessionFile << ": gaze: this build has no gaze reticle to point\n";
        return 2;
    }

    try {
        StartOptions start;
        start.content = contentRoot_;
        start.clock = std::make_unique<SimulatedClock>(session.fps);
        std::unique_ptr<World> owned = startWorld(std::move(start));
        World& world = *owned;
        if (extraTypes_) extraTypes_(*world.service<TypeRegistry>());
        SessionRun run(session, world, out_);

        auto wallStart = std::chrono::steady_clock::now();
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
        return run.finish();
    } catch (const LoadError& e) {
        err_ << "stillroom: " << e.what() << "\n";
        return 2;
    }
}
