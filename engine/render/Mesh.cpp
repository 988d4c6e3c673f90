/*
 * Builds the built-in meshes in code and finds the bounds of a mesh's vertices. primitiveNamed
 * turns a prefixed name into a PrimitiveType and hands it to makePrimitive, which creates the Mesh
 * and lets buildPrimitive fill it through a Builder. The Builder only appends to the vertex and
 * index arrays, so a shape can be put together from rect, lathe and disc pieces that share one
 * vertex numbering. The bounds are computed last, when the positions are complete.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/assets/LoadError.h"

namespace {
struct PrimitiveShape {
    const char* name;
    PrimitiveType type;
};

// Names as they stand after the prefix. A new shape needs a row here, a case in buildPrimitive and
// a mention in the error text of primitiveNamed.
const PrimitiveShape kShapes[] = {
    {"cube", PrimitiveType::Cube},         {"sphere", PrimitiveType::Sphere},
    {"quad", PrimitiveType::Quad},         {"plane", PrimitiveType::Plane},
    {"cylinder", PrimitiveType::Cylinder}, {"capsule", PrimitiveType::Capsule},
};

constexpr float kPi = std::numbers::pi_v<float>;

class Builder {
public:
    explicit Builder(Mesh& m) : m_(m) {}
    // Appends to the three arrays together, which keeps them equal in length so that one index
    // addresses position, normal and uv; the returned index is what tri expects.
    std::uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
        m_.positions.push_back(p);
        m_.normals.push_back(n);
        m_.uvs.push_back(uv);
        return static_cast<std::uint32_t>(m_.positions.size() - 1);
    }
    // A triangle given counter-clockwise as seen from outside.
    void tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        m_.indices.insert(m_.indices.end(), {a, b, c});
    }
    // A flat rectangle: origin corner, then the two edges (u along right, v along up as seen from outside).
    void rect(Vec3 origin, Vec3 right, Vec3 up) {
        // The order up, right makes the normal point out of the visible side: right +x and up +y
        // give -z, the cube's front. Normalising matters for edges that are not of unit length,
        // such as the plane's 10 by 10.
        Vec3 n = glm::normalize(glm::cross(up, right));
        auto a = vertex(origin, n, {0, 0});
        auto b = vertex(origin + right, n, {1, 0});
        auto c = vertex(origin + right + up, n, {1, 1});
        auto d = vertex(origin + up, n, {0, 1});
        tri(a, b, c);
        tri(a, c, d);
    }
    // A surface of revolution about y from a profile of (radius, height, normal-in-profile) rings.
    void lathe(const std::vector<std::pair<Vec2, Vec2>>& rings, int segments) {
        // Rings must run from bottom to top, or the triangles below would wind the wrong way, and
        // there must be at least two, since v divides by rings.size() - 1.
        const auto first = static_cast<std::uint32_t>(m_.positions.size());
        // One column more than segments: the last repeats the first position with u = 1 instead of
        // 0, so the texture does not run backwards across the seam. The sphere thus has 17 rings
        // of 25 vertices, 425 in all.
        const auto cols = static_cast<std::uint32_t>(segments + 1);
        for (size_t r = 0; r < rings.size(); ++r) {
            auto [rh, nrm] = rings[r];
            for (int s = 0; s <= segments; ++s) {
                float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
                // Angle turns from +z toward -x, so that u grows to the right seen from outside.
                Vec3 dir(-std::sin(a), 0.0f, std::cos(a));
                Vec3 p(dir.x * rh.x, rh.y, dir.z * rh.x);
                Vec3 n = glm::normalize(Vec3(dir.x * nrm.x, nrm.y, dir.z * nrm.x));
                vertex(p, n,
                       {static_cast<float>(s) / static_cast<float>(segments),
                        static_cast<float>(r) / static_cast<float>(rings.size() - 1)});
            }
        }
        for (std::uint32_t r = 0; r + 1 < rings.size(); ++r)
            for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
                std::uint32_t a = first + r * cols + s, b = a + 1, c = a + cols, d = c + 1;
                tri(a, b, c);
                tri(b, d, c);
            }
    }
    // A flat disc at height y facing up (+1) or down (-1).
    void disc(float radius, float y, float facing, int segments) {
        Vec3 n(0, facing, 0);
        auto centre = vertex({0, y, 0}, n, {0.5f, 0.5f});
        const auto first = static_cast<std::uint32_t>(m_.positions.size());
        for (int s = 0; s <= segments; ++s) {
            float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            vertex({std::sin(a) * radius, y, std::cos(a) * radius}, n,
                   {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
        }
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            // The rim runs from +z toward +x, opposite to lathe, so the upward disc takes its rim
            // vertices in reverse to stay counter-clockwise from above.
            if (facing > 0)
                tri(centre, first + s + 1, first + s);
            else
                tri(centre, first + s, first + s + 1);
        }
    }

private:
    Mesh& m_;
};

void buildPrimitive(Mesh& m) {
    Builder b(m);
    switch (m.primitive) {
        case PrimitiveType::Cube: {
            const float h = 0.5f;
            b.rect({-h, -h, -h}, {1, 0, 0}, {0, 1, 0});  // front (-z)
            b.rect({h, -h, h}, {-1, 0, 0}, {0, 1, 0});   // back (+z)
            b.rect({h, -h, -h}, {0, 0, 1}, {0, 1, 0});   // right (+x)
            b.rect({-h, -h, h}, {0, 0, -1}, {0, 1, 0});  // left (-x)
            b.rect({-h, h, -h}, {1, 0, 0}, {0, 0, 1});   // top (+y)
            b.rect({-h, -h, h}, {1, 0, 0}, {0, 0, -1});  // bottom (-y)
            break;
        }
        case PrimitiveType::Quad:
            b.rect({-0.5f, -0.5f, 0.0f}, {1, 0, 0}, {0, 1, 0});
            break;
        case PrimitiveType::Plane:
            b.rect({-5.0f, 0.0f, -5.0f}, {10, 0, 0}, {0, 0, 10});
            break;
        case PrimitiveType::Sphere: {
            std::vector<std::pair<Vec2, Vec2>> rings;
            const int stacks = 16;
            for (int i = 0; i <= stacks; ++i) {
                float a = -0.5f * kPi + kPi * static_cast<float>(i) / stacks;
                Vec2 n(std::cos(a), std::sin(a));
                rings.push_back({n * 0.5f, n});
            }
            b.lathe(rings, 24);
            break;
        }
        case PrimitiveType::Cylinder:
            // The wall has sideways normals and the discs bring their own rim vertices with
            // vertical ones, which keeps the edges hard.
            b.lathe({{{0.5f, -1.0f}, {1, 0}}, {{0.5f, 1.0f}, {1, 0}}}, 24);
            b.disc(0.5f, 1.0f, 1.0f, 24);
            b.disc(0.5f, -1.0f, -1.0f, 24);
            break;
        case PrimitiveType::Capsule: {
            std::vector<std::pair<Vec2, Vec2>> rings;
            const int half = 8;
            for (int i = 0; i <= half; ++i) {  // lower cap
                float a = -0.5f * kPi + 0.5f * kPi * static_cast<float>(i) / half;
                Vec2 n(std::cos(a), std::sin(a));
                rings.push_back({n * 0.5f + Vec2(0, -0.5f), n});
            }
            // Starts again at the equator angle: the last lower ring at height -0.5 and this first
            // one at 0.5 have the same radius, and lathe joins them into the straight wall.
            for (int i = 0; i <= half; ++i) {  // upper cap
                float a = 0.5f * kPi * static_cast<float>(i) / half;
                Vec2 n(std::cos(a), std::sin(a));
                rings.push_back({n * 0.5f + Vec2(0, 0.5f), n});
            }
            b.lathe(rings, 24);
            break;
        }
    }
    m.recalculateBounds();
}
}  // namespace

void Mesh::recalculateBounds() {
    if (positions.empty()) return;
    // Starts from a real vertex, because starting from zero would stretch the box to the origin.
    Vec3 lo = positions[0], hi = positions[0];
    for (const Vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    boundsCenter = (lo + hi) * 0.5f;
    boundsSize = hi - lo;
}

std::unique_ptr<Mesh> Mesh::makePrimitive(PrimitiveType type) {
    auto m = std::make_unique<Mesh>();
    m->isPrimitive = true;
    // buildPrimitive switches on this field, so it must be set before the call.
    m->primitive = type;
    buildPrimitive(*m);
    return m;
}

std::unique_ptr<Mesh> Mesh::primitiveNamed(const std::string& path) {
    std::string_view p(path);
    if (p.starts_with(kPrimitivePrefix)) {
        std::string_view kind = p.substr(kPrimitivePrefix.size());
        for (const auto& s : kShapes)
            if (kind == s.name) return makePrimitive(s.type);
    }
    throw LoadError(
        "mesh '" + path +
        "': not a built-in mesh (primitive:cube, primitive:sphere, primitive:quad, primitive:plane, "
        "primitive:cylinder, primitive:capsule) nor a glTF file (.gltf, .glb)");
}
