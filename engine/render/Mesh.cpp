#include "engine/render/Mesh.h"

#include <utility>

#include "engine/assets/LoadError.h"

namespace {
struct PrimitiveShape {
    const char* name;
    PrimitiveType type;
    Vec3 size;
};

// Sizes of the built-in shapes: unit cube and sphere, a 1 x 1 quad facing -z, a 10 x 10 plane facing
// +y, cylinder and capsule 2 high.
const PrimitiveShape kShapes[] = {
    {"cube", PrimitiveType::Cube, {1, 1, 1}},         {"sphere", PrimitiveType::Sphere, {1, 1, 1}},
    {"quad", PrimitiveType::Quad, {1, 1, 0}},         {"plane", PrimitiveType::Plane, {10, 0, 10}},
    {"cylinder", PrimitiveType::Cylinder, {1, 2, 1}}, {"capsule", PrimitiveType::Capsule, {1, 2, 1}},
};
}  // namespace

std::unique_ptr<Mesh> Mesh::primitiveNamed(const std::string& path) {
    std::string_view p(path);
    if (p.starts_with(kPrimitivePrefix)) {
        std::string_view kind = p.substr(kPrimitivePrefix.size());
        for (const auto& s : kShapes)
            if (kind == s.name) {
                auto m = std::make_unique<Mesh>();
                m->primitive = s.type;
                m->boundsSize = s.size;
                return m;
            }
    }
    throw LoadError(
        "mesh '" + path +
        "': only the built-in meshes are known (primitive:cube, primitive:sphere, primitive:quad, "
        "primitive:plane, primitive:cylinder, primitive:capsule)");
}
