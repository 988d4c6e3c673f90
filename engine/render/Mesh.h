#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Asset.h"
#include "engine/math/MathTypes.h"

enum class PrimitiveType { Cube, Sphere, Quad, Plane, Cylinder, Capsule };

// A mesh the renderers draw. For now the built-in primitives only ("primitive:cube", ...), each
// known by its kind and its bounds in its own space; vertex data comes with the drawing backend.
class Mesh : public Asset {
public:
    static constexpr std::string_view kPrimitivePrefix = "primitive:";

    PrimitiveType primitive = PrimitiveType::Cube;
    Vec3 boundsCenter{0.0f};
    Vec3 boundsSize{1.0f};

    // The mesh for a built-in name; throws LoadError for any other name.
    static std::unique_ptr<Mesh> primitiveNamed(const std::string& path);
};
