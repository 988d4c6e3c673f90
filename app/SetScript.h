#pragma once

#include <cstddef>

#include "app/Session.h"

class TimelineSink;
class TypeRegistry;
class World;

// The session's "set" entries: each writes a field of a component or a static once its time has come.
class SetScript {
public:
    // Throws LoadError naming the entry when a type, field or static is not registered.
    SetScript(const Session& session, const TypeRegistry& registry);

    // Writes every entry due by now, in time order; each write or its failure is an event of the timeline.
    void apply(World& world, double now, TimelineSink& timeline);
    bool failed() const { return failed_; }

private:
    void write(World& world, const Session::Set& set, double now, TimelineSink& timeline);

    const Session& session_;
    const TypeRegistry& registry_;
    size_t next_ = 0;
    bool failed_ = false;
};
