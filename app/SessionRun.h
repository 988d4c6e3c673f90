#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "app/CallScript.h"
#include "app/Expectation.h"
#include "app/GazeScript.h"
#include "app/InputScript.h"
#include "app/MicrophoneScript.h"
#include "app/RunSummary.h"
#include "app/Session.h"
#include "app/SessionWatch.h"
#include "app/SetScript.h"
#include "app/Snapshots.h"
#include "app/TextTimeline.h"
#include "app/TimelineSink.h"
#include "app/TrackPlayer.h"

class Scene;
class TypeRegistry;
class World;

// One run of a session in a ready world: loads its scene, plays its scripts before each frame (the input
// and tracking step), prints its timeline and checks its expectations. The world must not step once the
// run is gone: its input hook calls into the run.
class SessionRun {
public:
    // Validates the entries against the registry and loads the scene; throws LoadError naming what is bad.
    // Snapshots need the world's renderer service.
    SessionRun(const Session& session, World& world, std::ostream& out, Snapshots snapshots = {});
    ~SessionRun();
    SessionRun(const SessionRun&) = delete;
    SessionRun& operator=(const SessionRun&) = delete;

    bool done() const;
    // One frame of the world, then scene changes, watches and the expectations due.
    void frame();
    // Checks the expectations left, prints every result; 0 when all hold, 1 when one fails.
    int finish();

    // The figures of the run's summary (wall time aside), once it is finished.
    RunSummary summary() const;

private:
    void beforeFrame();
    void afterFrame();
    void noteScene(double now);
    void check(Expectation& e, double now);

    const Session& session_;
    World& world_;
    TypeRegistry& registry_;
    std::ostream& out_;
    TimelineSink timeline_;
    std::vector<TrackPlayer> tracks_;
    SetScript sets_;
    CallScript calls_;
    GazeScript gaze_;
    InputScript input_;
    MicrophoneScript microphone_;
    Snapshots snapshots_;
    TextTimeline texts_;
    std::vector<SessionWatch> watches_;
    std::vector<Expectation> expects_;
    std::vector<std::string> results_;  // in the order they were checked
    bool failed_ = false;
    int failedExpectations_ = 0;
    int failedSnapshots_ = 0;
    std::uint64_t sceneGeneration_ = 0;
};
