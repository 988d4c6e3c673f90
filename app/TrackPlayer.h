#pragma once

#include "app/Session.h"
#include "app/SessionTarget.h"

class Scene;

// Plays one track: sets its object's world pose (or its pose within its parent, for keys of local poses)
// from the key frames, linearly between them (rotations spherically), held after the last key. The object is
// found once and again only after it is gone.
class TrackPlayer {
public:
    TrackPlayer(const Session::Track& track, const TypeRegistry& registry);

    void apply(Scene* scene, double now);

private:
    const Session::Track& track_;
    SessionTarget target_;
};
