#pragma once

#include "engine/math/MathTypes.h"

class Collider;
class Rigidbody;
class SceneObject;

// What a ray hit. Valid for the moment of the query (the pointers are not kept across frames).
struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};  // of the surface hit, pointing back towards the ray
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider moves with, if any
    // The object the hit reports: the rigid body's object when the collider belongs to one, else the
    // collider's object.
    SceneObject* object = nullptr;
};
