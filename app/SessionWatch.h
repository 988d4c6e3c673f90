#pragma once

#include <memory>

#include "app/Session.h"
#include "app/SessionTarget.h"
#include "engine/assets/CodecContext.h"
#include "engine/assets/FieldWatch.h"
#include "engine/assets/SceneInspector.h"

class Scene;
class TimelineSink;

// One "watch" entry: prints its value when it changes, or every `every` seconds. The target is resolved
// once and the value compared raw; the text is made only for a line that is printed, so a frame in which
// nothing changes allocates nothing.
class SessionWatch {
public:
    // Throws LoadError naming the entry (where) when the type, field or static is not registered.
    SessionWatch(const Session::Watch& watch, const TypeRegistry& registry, const std::string& file,
                 const std::string& where);

    void update(Scene* scene, double now, TimelineSink& timeline);

private:
    bool take(SessionTarget::State state, WriteContext& ctx);
    void print(SessionTarget::State state, WriteContext& ctx, double now, TimelineSink& timeline);

    const Session::Watch& watch_;
    const TypeRegistry& registry_;
    SessionTarget target_;
    PathRefWriter refs_;
    std::unique_ptr<FieldWatch> value_;  // fields and statics
    bool active_ = false;                // an object's activity, as last taken
    bool printed_ = false;
    SessionTarget::State printedState_ = SessionTarget::State::Found;
    double nextAt_ = 0.0;
};
