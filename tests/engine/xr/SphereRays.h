/*
 * Answers ray queries from a plain list of spheres that a test fills in, without a physics engine.
 */
#pragma once

#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/RayQuery.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

// Colliders as spheres around objects' positions: the nearest active one on the mask along the ray.
class SphereRays : public RayQuery {
public:
    struct Sphere {
        Ref<SceneObject> object;
        float radius;
    };
    std::vector<Sphere> spheres;

    std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                  LayerMask mask) const override {
        std::optional<RayHit> best;
        // At unit length, the dot product below is a distance, comparable with maxDistance
        // whatever the length passed in.
        const Vec3 d = glm::normalize(direction);
        for (const Sphere& s : spheres) {
            if (!s.object || !s.object->activeInHierarchy() || !mask.contains(s.object->layer())) continue;
            const Vec3 c = s.object->transform().position() - origin;
            const float along = glm::dot(c, d);
            const float miss2 = glm::dot(c, c) - along * along;
            if (along < 0.0f || miss2 > s.radius * s.radius) continue;
            // Steps back from the point nearest the centre to the entry point: radius 0.5, centre
            // 5 along and 0.3 aside gives 5 - sqrt(0.25 - 0.09) = 4.6.
            const float dist = along - std::sqrt(s.radius * s.radius - miss2);
            if (dist <= maxDistance && (!best || dist < best->distance))
                best = RayHit{s.object.get(), origin + d * dist, -d, dist};
        }
        return best;
    }
};
