#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <tiny_gltf.h>

#include "engine/math/MathTypes.h"

class ContentPaths;

// A glTF 2.0 file (.gltf or .glb, a content path) read through tinygltf, with checked readers of its
// accessors. Images are not decoded. The file's JSON (a .glb's JSON chunk) is held to the limits of every
// JSON document before the library reads it; buffer files are content paths relative to the model's
// folder, read by the content-path rules; every count, offset and stride is checked against its buffer
// view and buffer in arithmetic that cannot wrap, before anything is allocated. Every reader throws
// LoadError naming the file when the data is out of range or of a kind it does not take. glTF is
// right-handed: the mirror helpers bring its positions, rotations and matrices into this system's left-handed
// axes by mirroring x.
class GltfFile {
public:
    // The largest model file (.gltf, .glb and the buffers a .gltf names) that is read.
    static constexpr std::uintmax_t kMaxBytes = std::uintmax_t{256} << 20;
    // The most elements an accessor may hold (vertices, indices, key frames).
    static constexpr std::size_t kMaxElements = std::size_t{3} << 22;

    GltfFile(const ContentPaths& paths, const std::string& contentPath);

    // The bytes of a model file, refused above kMaxBytes.
    static std::vector<unsigned char> readBytes(const std::filesystem::path& realPath,
                                                const std::string& shownName);

    const tinygltf::Model& model() const { return model_; }
    const std::string& name() const { return name_; }

    // count × components values. floats() takes float data only (positions, normals, key frames);
    // weights() also takes normalised unsigned bytes and shorts; unsignedInts() takes unsigned bytes,
    // shorts and ints (indices, joint numbers).
    std::vector<float> floats(int accessor, int components) const;
    std::vector<float> weights(int accessor, int components) const;
    std::vector<std::uint32_t> unsignedInts(int accessor, int components) const;
    // The root nodes of the file's default scene (every node without a parent when it has no scene).
    std::vector<int> roots() const;
    // A node's name, or "node N" when it has none (skins and skeletons name their joints by it).
    std::string nodeName(int node) const;
    // A node's local matrix as the file gives it (glTF's axes).
    Mat4 nodeMatrix(int node) const;
    // A node's local pose in this system's axes.
    void nodePose(int node, Vec3& translation, Quat& rotation, Vec3& scale) const;

    static Vec3 mirrored(Vec3 v) { return {-v.x, v.y, v.z}; }
    static Quat mirrored(Quat q) { return {q.w, q.x, -q.y, -q.z}; }
    static Mat4 mirrored(const Mat4& m);

private:
    const tinygltf::Accessor& accessor(int index) const;
    template <class Out, class Convert>
    std::vector<Out> read(int index, int components, Convert convert) const;

    tinygltf::Model model_;
    std::string name_;
};
