#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/math/MathTypes.h"

class ContentPaths;

enum class PrimitiveType { Cube, Sphere, Quad, Plane, Cylinder, Capsule };

// A triangle mesh the renderers draw: positions, normals and texture coordinates per vertex, three
// indices per triangle, front faces counter-clockwise as seen from outside. The built-in primitives
// ("primitive:cube", ...) are made in code; models come from glTF 2.0 files.
class Mesh : public Asset {
public:
    static constexpr std::string_view kPrimitivePrefix = "primitive:";

    bool isPrimitive = false;
    PrimitiveType primitive = PrimitiveType::Cube;  // when isPrimitive
    Vec3 boundsCenter{0.0f};
    Vec3 boundsSize{1.0f};

    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;

    int vertexCount() const { return static_cast<int>(positions.size()); }
    // Bounds of the vertex positions (an empty mesh keeps its bounds).
    void recalculateBounds();

    // The mesh for a built-in name; throws LoadError for any other name.
    static std::unique_ptr<Mesh> primitiveNamed(const std::string& path);
    static std::unique_ptr<Mesh> makePrimitive(PrimitiveType type);
    // The largest model file (.gltf, .glb and the buffers a .gltf names) that is read.
    static constexpr std::uintmax_t kMaxModelBytes = std::uintmax_t{256} << 20;

    // Every triangle of every mesh of a glTF 2.0 file (.gltf or .glb, a content path) under its node
    // transforms, as one mesh in this system's axes (glTF's x is mirrored). Buffer files are content paths
    // relative to the model's folder. Throws LoadError naming the file.
    static std::unique_ptr<Mesh> fromGltf(const ContentPaths& paths, const std::string& contentPath);
    // The bytes of a model file, refused above kMaxModelBytes.
    static std::vector<unsigned char> readModelBytes(const std::filesystem::path& realPath,
                                                     const std::string& shownName);
};
