#pragma once

#include <cstddef>

#include "app/Session.h"
#include "engine/assets/Json.h"

class Input;
class TimelineSink;
class World;

// The session's "input" entries: from its time on, an entry sets an axis of the polled input to its value
// or holds a button (a named one, or a mouse button by number) down or lets it go, or drives an input action
// of the scene by name to a value. Each entry is an event of the timeline ("input Horizontal 1", "input Jump
// down", "input mouse 0 up", "input action Reach 1").
class InputScript {
public:
    explicit InputScript(const Session& session) : session_(session) {}

    // Checks every entry's name against the world's polled input; throws LoadError naming the entry when a
    // name is not there, or when the run has no polled input.
    void check(World& world) const;
    // The entries due by now, in the input step of the frame.
    void apply(World& world, double now, TimelineSink& timeline);

private:
    static void driveAction(World& world, const Json& entry, double now, TimelineSink& timeline);

    const Session& session_;
    size_t next_ = 0;
};
