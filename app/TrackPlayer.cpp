#include "app/TrackPlayer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"

TrackPlayer::TrackPlayer(const Session::Track& track, const TypeRegistry& registry)
    : track_(track), target_(Session::Target{track.object, {}, {}, {}}, registry) {
}

void TrackPlayer::apply(Scene* scene, double now) {
    const auto& keys = track_.keys;
    if (keys.empty() || target_.resolve(scene) != SessionTarget::State::Found) return;
    size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].t <= now)
        ++i;
    const Session::Key& a = keys[i];
    const Session::Key& b = i + 1 < keys.size() ? keys[i + 1] : keys[i];
    float f = b.t > a.t ? static_cast<float>(std::clamp((now - a.t) / (b.t - a.t), 0.0, 1.0)) : 0.0f;
    Transform& t = target_.object()->transform();
    if (a.position) {
        const Vec3 p = b.position ? glm::mix(*a.position, *b.position, f) : *a.position;
        if (a.local)
            t.setLocalPosition(p);
        else
            t.setPosition(p);
    }
    if (a.rotation) {
        const Quat q = b.rotation ? slerp(*a.rotation, *b.rotation, f) : *a.rotation;
        if (a.local)
            t.setLocalRotation(q);
        else
            t.setRotation(q);
    }
}
