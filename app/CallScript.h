#pragma once

#include <cstddef>

#include "app/Session.h"

class TimelineSink;
class TypeRegistry;
class World;

// The session's "call" entries: each calls a registered method once its time has come, a static one
// ("Class::method") or one of a component of an object.
class CallScript {
public:
    // Throws LoadError naming the entry when the method is not registered or the argument does not fit.
    CallScript(const Session& session, const TypeRegistry& registry);

    // Calls every entry due by now, in time order; each call or its failure is an event of the timeline.
    void apply(World& world, double now, TimelineSink& timeline);
    bool failed() const { return failed_; }

private:
    void call(World& world, const Session::Call& call, double now, TimelineSink& timeline);

    const Session& session_;
    const TypeRegistry& registry_;
    size_t next_ = 0;
    bool failed_ = false;
};
