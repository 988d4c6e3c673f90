#pragma once

#include <cstddef>

#include "app/Session.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"

class TimelineSink;
class World;

// The session's "gaze" entries. From an entry's time on, the head (the main camera) turns each frame
// toward the named object, so that the gaze reticle's ray meets it; an entry with a null object turns the
// head back to the rotation it had before the gaze took it (unless its track has turned it since). The
// gaze also ends when its object goes (destroyed, or its scene replaced).
class GazeScript {
public:
    explicit GazeScript(const Session& session) : session_(session) {}

    // After the frame's tracks: the entries due by now ("gaze Menu/Orb", "gaze away" or the failure are
    // events of the timeline), then the head's turn.
    void apply(World& world, double now, TimelineSink& timeline);
    bool failed() const { return failed_; }

private:
    void begin(World& world, const Session::Timed& entry, double now, TimelineSink& timeline);
    void release();

    const Session& session_;
    size_t next_ = 0;
    Ref<SceneObject> target_;
    Ref<Transform> head_;                  // the head the gaze turned
    Quat own_{1.0f, 0.0f, 0.0f, 0.0f};     // its rotation before the gaze took it
    Quat turned_{1.0f, 0.0f, 0.0f, 0.0f};  // the rotation the gaze gave it last
    bool failed_ = false;
};
