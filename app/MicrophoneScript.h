#pragma once

#include <cstddef>

#include "app/Session.h"

class TimelineSink;
class World;

// The session's "microphone" entries: each plays a sound file (a content path) into the simulated
// microphone from its time on; the start of each is an event of the timeline.
class MicrophoneScript {
public:
    explicit MicrophoneScript(const Session& session) : session_(session) {}

    // Loads every entry's sound and hands it to the simulated capture device at its time; throws LoadError
    // naming the entry when a file is missing or not a sound, or when the run has no simulated microphone.
    void schedule(World& world);
    // Notes the entries that start by now.
    void apply(double now, TimelineSink& timeline);

private:
    const Session& session_;
    size_t next_ = 0;
};
