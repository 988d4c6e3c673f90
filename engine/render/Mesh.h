#pragma once

#include <cstdint>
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

    // A skinned mesh (from a glTF skin) has, per vertex, up to four joints (numbers into skinJoints) and
    // their weights, which add up to 1 (all 0: the vertex follows no joint). skinJoints name the skin's
    // joints as the file's nodes are named; a joint's inverse bind matrix takes the mesh into its space.
    static constexpr size_t kMaxJoints = 64;
    std::vector<glm::uvec4> joints;
    std::vector<Vec4> weights;
    std::vector<std::string> skinJoints;
    std::vector<Mat4> inverseBindMatrices;
    bool skinned() const { return !skinJoints.empty(); }

    int vertexCount() const { return static_cast<int>(positions.size()); }
    // Bounds of the vertex positions (an empty mesh keeps its bounds).
    void recalculateBounds();

    // The mesh for a built-in name; throws LoadError for any other name.
    static std::unique_ptr<Mesh> primitiveNamed(const std::string& path);
    static std::unique_ptr<Mesh> makePrimitive(PrimitiveType type);
    // Every triangle of every mesh of a glTF 2.0 file (.gltf or .glb) under its node transforms, as one
    // mesh in this system's axes (glTF's x is mirrored), with the skin of its skinned meshes (in the skin's
    // bind space). Throws LoadError naming the file.
    // The file is a content path; its buffers are content paths relative to its folder.
    static std::unique_ptr<Mesh> fromGltf(const ContentPaths& paths, const std::string& contentPath);
};
