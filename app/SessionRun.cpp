#include "app/SessionRun.h"

#include <filesystem>
#include <ostream>

#include "app/SessionReader.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/RenderService.h"

SessionRun::SessionRun(const Session& session, World& world, std::ostream& out, Snapshots snapshots)
    : session_(session),
      world_(world),
      registry_(*world.service<TypeRegistry>()),
      out_(out),
      timeline_(out, world.time()),
      sets_(session, registry_),
      calls_(session, registry_),
      gaze_(session),
      input_(session),
      microphone_(session),
      snapshots_(std::move(snapshots)) {
    for (const auto& track : session.tracks)
        tracks_.emplace_back(track, registry_);
    for (size_t i = 0; i < session.watches.size(); ++i)
        watches_.emplace_back(session.watches[i], registry_, session.file, SessionReader::entry("watch", i));
    for (size_t i = 0; i < session.expects.size(); ++i)
        expects_.emplace_back(session.expects[i], registry_, session.file, SessionReader::entry("expect", i));
    microphone_.schedule(world_);
    input_.check(world_);

    // Every log line goes to the timeline from the scene's load on, also those written while the log is off.
    timeline_.legend();
    world_.log().addObserver(&timeline_);
    try {
        auto scene = SceneLoader(world_).loadFile(session.scene);
        const auto& list = world_.project().scenes;
        for (size_t i = 0; i < list.size(); ++i)
            if (std::filesystem::path(list[i]).lexically_normal() ==
                std::filesystem::path(session.scene).lexically_normal())
                scene->setBuildIndex(static_cast<int>(i));
        world_.scenes().setActiveScene(std::move(scene));
    } catch (...) {
        world_.log().removeObserver(&timeline_);
        throw;
    }
    noteScene(0.0);
    world_.addFrameHook(FramePhase::Input, HookOrder::Tracking, [this](float) { beforeFrame(); });
}

SessionRun::~SessionRun() {
    world_.log().removeObserver(&timeline_);
}

bool SessionRun::done() const {
    return world_.time().timeAsDouble() + 1e-9 >= session_.duration || world_.quitRequested();
}

void SessionRun::frame() {
    world_.step();
    if (!snapshots_.afterFrame(world_.time().timeAsDouble(), timeline_)) {
        failed_ = true;
        ++failedSnapshots_;
    }
    afterFrame();
}

// The input and tracking step of each frame: the snapshot due, tracks and the gaze's turn of the head, the
// polled input due, then the sets, calls and sounds due.
void SessionRun::beforeFrame() {
    const double now = world_.time().timeAsDouble();
    if (!snapshots_.empty()) snapshots_.beforeFrame(now, *world_.service<RenderService>());
    Scene* scene = world_.scenes().activeScene();
    if (!scene) return;
    for (TrackPlayer& track : tracks_)
        track.apply(scene, now);
    gaze_.apply(world_, now, timeline_);
    input_.apply(world_, now, timeline_);
    sets_.apply(world_, now, timeline_);
    calls_.apply(world_, now, timeline_);
    microphone_.apply(now, timeline_);
}

void SessionRun::afterFrame() {
    const double now = world_.time().timeAsDouble();
    // Comes first, so a new scene is announced before the texts and watch values read from it.
    noteScene(now);
    Scene* scene = world_.scenes().activeScene();
    texts_.update(scene, [&](const std::string& event) { timeline_.event(now, event); });
    for (SessionWatch& watch : watches_)
        watch.update(scene, now, timeline_);
    for (Expectation& e : expects_)
        if (e.due(now)) check(e, now);
    timeline_.endFrame();
}

void SessionRun::noteScene(double now) {
    // Compares the generation, not the Scene pointer, because a new scene can get the address of a
    // freed one.
    if (world_.scenes().generation() == sceneGeneration_) return;
    sceneGeneration_ = world_.scenes().generation();
    if (Scene* scene = world_.scenes().activeScene())
        timeline_.event(now,
                        "scene " + scene->name() + " (index " + std::to_string(scene->buildIndex()) + ")");
}

void SessionRun::check(Expectation& e, double now) {
    if (!e.check(world_, timeline_.lines(), now)) {
        failed_ = true;
        ++failedExpectations_;
    }
    results_.push_back(e.result());
}

int SessionRun::finish() {
    const double now = world_.time().timeAsDouble();
    for (Expectation& e : expects_)
        if (!e.checked()) check(e, now);
    if (!snapshots_.finish(now, timeline_)) {
        failed_ = true;
        ++failedSnapshots_;
    }
    timeline_.flush();
    for (const std::string& result : results_)
        out_ << result << "\n";
    return failed_ || sets_.failed() || calls_.failed() || gaze_.failed() ? 1 : 0;
}

RunSummary SessionRun::summary() const {
    RunSummary s;
    s.expectations = static_cast<int>(expects_.size());
    s.failedExpectations = failedExpectations_;
    s.otherFailures =
        failedSnapshots_ + (sets_.failed() ? 1 : 0) + (calls_.failed() ? 1 : 0) + (gaze_.failed() ? 1 : 0);
    s.simulatedSeconds = world_.time().timeAsDouble();
    s.frames = world_.time().frameCount();
    s.snapshots = snapshots_.written();
    return s;
}
