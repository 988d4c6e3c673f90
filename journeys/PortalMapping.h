#pragma once

#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"

// The half-turn mapping between two partner frames A and B that the simple portals and the teleporters
// share: local (x, y, z) in A is local (-x, y, -z) in B, and a world rotation q seen from A is
// rot(B) × inverse(rot(A) × H) × q, with H a half turn about y. Local coordinates include scale.
namespace PortalMapping {
inline Vec3 mirrored(Vec3 local) {
    return Vec3(-local.x, local.y, -local.z);
}
inline Quat rotation(const Transform& from, const Transform& to, Quat q) {
    const Quat halfTurn = glm::angleAxis(glm::pi<float>(), Vec3(0.0f, 1.0f, 0.0f));
    return to.rotation() * glm::inverse(from.rotation() * halfTurn) * q;
}
}  // namespace PortalMapping
