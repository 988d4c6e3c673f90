#pragma once

#include "engine/math/MathTypes.h"
#include "engine/physics/ColliderShape.h"

// Exact ray tests against the colliders' shapes. The ray starts at origin and runs along the unit vector
// dir; a shape is hit where the ray enters it at a distance of at most maxDistance (a ray that starts
// inside a shape does not hit it). On a hit, distance and the outward surface normal are set.
bool rayHitsShape(const ColliderShape& shape, Vec3 origin, Vec3 dir, float maxDistance, float& distance,
                  Vec3& normal);
