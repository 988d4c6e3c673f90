/*
 * Finds where a ray enters a sphere, box or capsule, as a distance and an outward normal.
 * rayHitsShape picks the test by the shape's kind and writes its outputs only for a hit within the
 * limit; the capsule test reuses the sphere test for its ends. The direction must be a unit
 * vector: the sphere's quadratic leaves out its length, and t is returned as a distance.
 */
#include "engine/physics/RayTests.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The entry of a ray into a sphere; false when it misses or starts inside.
bool raySphere(Vec3 center, float radius, Vec3 origin, Vec3 dir, float& t, Vec3& normal) {
    const Vec3 o = origin - center;
    const float c = glm::dot(o, o) - radius * radius;
    if (c <= 0.0f) return false;
    const float b = glm::dot(o, dir);
    const float disc = b * b - c;
    // The origin is outside here, so b >= 0 means the ray isn't approaching, and a negative disc
    // that its line passes by. Starting 5 before the centre of a sphere of radius 1: b = -5, c =
    // 24, disc = 1, t = 4.
    if (b >= 0.0f || disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    normal = radius > 0.0f ? (o + dir * t) / radius : -dir;
    return true;
}

bool rayBox(const ColliderShape& s, Vec3 origin, Vec3 dir, float& t, Vec3& normal) {
    const Quat toLocal = glm::inverse(s.rotation);
    const Vec3 o = toLocal * (origin - s.center);
    const Vec3 d = toLocal * dir;
    const Vec3 h = s.halfExtents;
    float enter = -INFINITY, leave = INFINITY;
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these two faces never crosses them, so it must start between them;
        // dividing by d[i] could be a division by zero.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        float t1 = (-h[i] - o[i]) / d[i];
        float t2 = (h[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        // The ray is in the box only while between all three pairs of faces, so it enters at the
        // latest near crossing and leaves at the earliest far one.
        if (t1 > enter) {
            enter = t1;
            enterAxis = i;
        }
        leave = std::min(leave, t2);
        if (enter > leave) return false;
    }
    // Inside (or on no axis at all): not a hit.
    if (enterAxis < 0 || enter < 0.0f) return false;
    t = enter;
    Vec3 n(0.0f);
    n[enterAxis] = d[enterAxis] > 0.0f ? -1.0f : 1.0f;
    normal = s.rotation * n;
    return true;
}

bool rayCapsule(const ColliderShape& s, Vec3 origin, Vec3 dir, float& t, Vec3& normal) {
    const Vec3 axis = s.axisDirection();
    const Vec3 a = s.center - axis * s.halfHeight;
    const float length = 2.0f * s.halfHeight;
    const float r = s.radius;
    // Inside: the origin is within the radius of the segment.
    const Vec3 oa = origin - a;
    const float along = std::clamp(glm::dot(oa, axis), 0.0f, length);
    const Vec3 off = oa - axis * along;
    if (glm::dot(off, off) <= r * r) return false;

    // The ray enters the capsule where it first enters one of its parts: the side of the cylinder
    // or one of the two end spheres.
    bool hit = false;
    float best = INFINITY;
    const Vec3 oPerp = oa - axis * glm::dot(oa, axis);
    const Vec3 dPerp = dir - axis * glm::dot(dir, axis);
    const float qa = glm::dot(dPerp, dPerp);
    // A ray along the axis can only enter through an end, and qa would be a zero divisor.
    if (qa > 1e-12f) {
        const float qb = glm::dot(oPerp, dPerp);
        const float qc = glm::dot(oPerp, oPerp) - r * r;
        const float disc = qb * qb - qa * qc;
        if (disc >= 0.0f) {
            const float tc = (-qb - std::sqrt(disc)) / qa;
            const float y = glm::dot(oa + dir * tc, axis);
            // tc is for an endless cylinder: beyond 0 to length along the axis, only an end sphere
            // can be hit.
            if (tc >= 0.0f && y >= 0.0f && y <= length) {
                hit = true;
                best = tc;
                normal = (oPerp + dPerp * tc) / r;
            }
        }
    }
    // The origin is outside the capsule, hence outside both spheres, so raySphere's refusal of
    // inside starts hides no entry here.
    for (const Vec3& end : {a, a + axis * length}) {
        float ts;
        Vec3 ns;
        if (raySphere(end, r, origin, dir, ts, ns) && ts < best) {
            hit = true;
            best = ts;
            normal = ns;
        }
    }
    t = best;
    return hit;
}

}  // namespace

bool rayHitsShape(const ColliderShape& shape, Vec3 origin, Vec3 dir, float maxDistance, float& distance,
                  Vec3& normal) {
    float t = 0.0f;
    Vec3 n(0.0f);
    bool hit = false;
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            hit = rayBox(shape, origin, dir, t, n);
            break;
        case ColliderShape::Kind::Sphere:
            hit = raySphere(shape.center, shape.radius, origin, dir, t, n);
            break;
        case ColliderShape::Kind::Capsule:
            hit = rayCapsule(shape, origin, dir, t, n);
            break;
    }
    if (!hit || t > maxDistance) return false;
    distance = t;
    normal = n;
    return true;
}
