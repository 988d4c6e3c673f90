#pragma once

#include <optional>

#include "engine/core/ProjectSettings.h"
#include "engine/math/MathTypes.h"

class SceneObject;

// What a ray hit: the object of the collider, the point, the surface normal and the distance along the
// ray.
struct RayHit {
    SceneObject* object = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
};

// The world's ray queries against the colliders of the live scene, offered by the physics service; the
// gaze reticle and the components that cast rays use this interface only.
class RayQuery {
public:
    static constexpr float kUnlimited = 1e30f;

    virtual ~RayQuery() = default;
    // The nearest enabled collider on an active object of a layer in mask along the ray from origin in
    // direction (need not be unit length), within maxDistance; triggers are not hit.
    virtual std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                          LayerMask mask) const = 0;
};
