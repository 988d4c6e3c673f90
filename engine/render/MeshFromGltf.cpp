// Mesh::fromGltf: geometry of a glTF 2.0 file through tinygltf; images are not decoded (materials come
// from the renderer that draws the mesh). The file's JSON is checked against the limits of every JSON
// document before the library reads it, its buffers are read through the content-path rules, and every
// count, offset and stride is checked against its buffer view and buffer before anything is allocated.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include <fstream>
#include <functional>
#include <iterator>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/ContentPaths.h"
#include "engine/assets/JsonLimits.h"
#include "engine/assets/LoadError.h"
#include "engine/render/Mesh.h"

namespace {

bool skipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
               void*) {
    return true;
}

// a + b and a × b, false when the result does not fit in 64 bits.
bool add(std::uint64_t a, std::uint64_t b, std::uint64_t& out) {
    return !__builtin_add_overflow(a, b, &out);
}
bool mul(std::uint64_t a, std::uint64_t b, std::uint64_t& out) {
    return !__builtin_mul_overflow(a, b, &out);
}

// Where an accessor's elements lie in its buffer.
struct Span {
    const unsigned char* first = nullptr;
    std::size_t stride = 0;
    std::size_t count = 0;
};

// The bytes of an accessor of `count` elements of elementBytes each, checked in arithmetic that cannot wrap:
// the view lies within its buffer and the elements within the view.
Span accessorSpan(const tinygltf::Model& model, const tinygltf::Accessor& acc, std::uint64_t elementBytes,
                  const std::string& what) {
    if (acc.bufferView < 0 || acc.bufferView >= static_cast<int>(model.bufferViews.size()))
        throw LoadError(what + " has no buffer view");
    const auto& view = model.bufferViews[static_cast<std::size_t>(acc.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size()))
        throw LoadError(what + ": its buffer view names no buffer");
    const auto& buffer = model.buffers[static_cast<std::size_t>(view.buffer)];
    std::uint64_t viewEnd = 0;
    if (!add(view.byteOffset, view.byteLength, viewEnd) || viewEnd > buffer.data.size())
        throw LoadError(what + ": its buffer view reaches past its buffer");
    const std::uint64_t stride = view.byteStride ? view.byteStride : elementBytes;
    if (stride < elementBytes) throw LoadError(what + ": its stride is shorter than an element");
    std::uint64_t need = acc.byteOffset, last = 0;
    if (acc.count > 0 &&
        (!mul(stride, acc.count - 1, last) || !add(need, last, need) || !add(need, elementBytes, need)))
        throw LoadError(what + " reads past its buffer");
    if (need > view.byteLength) throw LoadError(what + " reads past its buffer");
    return {buffer.data.data() + view.byteOffset + acc.byteOffset, static_cast<std::size_t>(stride),
            static_cast<std::size_t>(acc.count)};
}

// The most vertices and triangle corners a model may make, all of its meshes and node instances together.
constexpr std::size_t kMaxVertices = std::size_t{1} << 22;
constexpr std::size_t kMaxIndices = std::size_t{3} << 22;

std::string accessorName(int index) {
    return "accessor " + std::to_string(index);
}

// Reads one accessor as floats (count × components), whatever its stored component type.
std::vector<float> readFloats(const tinygltf::Model& model, int accessorIndex, int components,
                              const std::string& file) {
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(model.accessors.size()))
        throw LoadError(file + ": an accessor index is out of range");
    const auto& acc = model.accessors[static_cast<size_t>(accessorIndex)];
    const std::string what = file + ": " + accessorName(accessorIndex);
    if (tinygltf::GetNumComponentsInType(static_cast<uint32_t>(acc.type)) != components ||
        acc.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT)
        throw LoadError(what + " is not " + std::to_string(components) + " floats per element");
    if (acc.count > kMaxVertices)
        throw LoadError(what + ": " + std::to_string(acc.count) + " elements, more than a model may hold (" +
                        std::to_string(kMaxVertices) + ")");
    const auto n = static_cast<std::size_t>(components);
    if (acc.bufferView < 0) return std::vector<float>(acc.count * n, 0.0f);  // all zero (sparse is not read)
    const Span span = accessorSpan(model, acc, sizeof(float) * n, what);
    std::vector<float> out(span.count * n);
    for (size_t i = 0; i < span.count; ++i)
        std::memcpy(&out[i * n], span.first + i * span.stride, sizeof(float) * n);
    return out;
}

std::vector<std::uint32_t> readIndices(const tinygltf::Model& model, int accessorIndex,
                                       const std::string& file) {
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(model.accessors.size()))
        throw LoadError(file + ": an index accessor is out of range");
    const auto& acc = model.accessors[static_cast<size_t>(accessorIndex)];
    const std::string what = file + ": index " + accessorName(accessorIndex);
    const int type = acc.componentType;
    if (type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
        throw LoadError(what + " holds indices of an unknown type");
    if (acc.type != TINYGLTF_TYPE_SCALAR) throw LoadError(what + " is not a list of single indices");
    if (acc.count > kMaxIndices)
        throw LoadError(what + ": " + std::to_string(acc.count) + " indices, more than a model may hold (" +
                        std::to_string(kMaxIndices) + ")");
    const auto size = static_cast<size_t>(tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(type)));
    const Span span = accessorSpan(model, acc, size, what);
    std::vector<std::uint32_t> out(span.count);
    for (size_t i = 0; i < span.count; ++i) {
        const unsigned char* p = span.first + i * span.stride;
        if (size == 1) out[i] = *p;
        if (size == 2) out[i] = static_cast<std::uint32_t>(p[0] | (p[1] << 8));
        if (size == 4) std::memcpy(&out[i], p, 4);
    }
    return out;
}

Mat4 nodeMatrix(const tinygltf::Node& n) {
    if (n.matrix.size() == 16) {
        Mat4 m;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                m[c][r] = static_cast<float>(n.matrix[static_cast<size_t>(c * 4 + r)]);
        return m;
    }
    Mat4 m(1.0f);
    if (n.translation.size() == 3)
        m = glm::translate(m, Vec3(static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                                   static_cast<float>(n.translation[2])));
    if (n.rotation.size() == 4)
        m *= glm::mat4_cast(Quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                 static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
    if (n.scale.size() == 3)
        m = glm::scale(m, Vec3(static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                               static_cast<float>(n.scale[2])));
    return m;
}

void addPrimitive(Mesh& out, const tinygltf::Model& model, const tinygltf::Primitive& prim, const Mat4& m,
                  const std::string& file) {
    if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) return;  // points and lines are not drawn
    auto pos = prim.attributes.find("POSITION");
    if (pos == prim.attributes.end()) throw LoadError(file + ": a primitive has no POSITION");
    std::vector<float> p = readFloats(model, pos->second, 3, file);
    const size_t count = p.size() / 3;
    std::vector<float> n, uv;
    if (auto it = prim.attributes.find("NORMAL"); it != prim.attributes.end())
        n = readFloats(model, it->second, 3, file);
    if (auto it = prim.attributes.find("TEXCOORD_0"); it != prim.attributes.end())
        uv = readFloats(model, it->second, 2, file);
    if ((!n.empty() && n.size() != count * 3) || (!uv.empty() && uv.size() != count * 2))
        throw LoadError(file + ": a primitive's attributes differ in length");
    if (out.positions.size() + count > kMaxVertices)
        throw LoadError(file + ": more than " + std::to_string(kMaxVertices) +
                        " vertices in all (a model may hold no more)");
    const auto base = static_cast<std::uint32_t>(out.positions.size());
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    for (size_t i = 0; i < count; ++i) {
        Vec3 v = Vec3(m * Vec4(p[i * 3], p[i * 3 + 1], p[i * 3 + 2], 1.0f));
        Vec3 nv = n.empty() ? Vec3(0, 1, 0) : glm::normalize(nm * Vec3(n[i * 3], n[i * 3 + 1], n[i * 3 + 2]));
        // glTF is right-handed: mirroring x brings it into this system's left-handed axes.
        out.positions.push_back({-v.x, v.y, v.z});
        out.normals.push_back({-nv.x, nv.y, nv.z});
        out.uvs.push_back(uv.empty() ? Vec2(0.0f) : Vec2(uv[i * 2], uv[i * 2 + 1]));
    }
    std::vector<std::uint32_t> idx;
    if (prim.indices >= 0) {
        idx = readIndices(model, prim.indices, file);
    } else {
        idx.resize(count);
        for (size_t i = 0; i < count; ++i)
            idx[i] = static_cast<std::uint32_t>(i);
    }
    if (idx.size() % 3 != 0) throw LoadError(file + ": a triangle list whose length is not a multiple of 3");
    if (out.indices.size() + idx.size() > kMaxIndices)
        throw LoadError(file + ": more than " + std::to_string(kMaxIndices / 3) +
                        " triangles in all (a model may hold no more)");
    for (size_t i = 0; i < idx.size(); i += 3) {
        if (idx[i] >= count || idx[i + 1] >= count || idx[i + 2] >= count)
            throw LoadError(file + ": a triangle index is out of range");
        // The mirror turns the winding round.
        out.indices.insert(out.indices.end(), {base + idx[i], base + idx[i + 2], base + idx[i + 1]});
    }
}

// The library reads a .gltf's buffers through these: each name it asks for is a content path (the model's
// folder joined with the buffer's uri), resolved by the content-path rules and read up to kMaxModelBytes.
struct BufferFiles {
    const ContentPaths& paths;
    std::string error;  // the first refusal, shown instead of the library's words

    // The folder the library is given: every name it asks for that does not begin with it is its second
    // guess, the current folder, which is never read.
    static constexpr std::string_view kBase = "content:";

    // The content path of a name the library asks for; empty for its second guess.
    static std::string contentPath(const std::string& asked) {
        if (!asked.starts_with(kBase)) return {};
        std::string path = asked.substr(kBase.size());
        if (path.starts_with("/")) path.erase(0, 1);
        return path;
    }

    static bool exists(const std::string& asked, void* self) {
        auto& files = *static_cast<BufferFiles*>(self);
        const std::string path = contentPath(asked);
        if (path.empty()) return false;
        try {
            std::error_code ec;
            return std::filesystem::is_regular_file(files.paths.resolve(path), ec);
        } catch (const LoadError& e) {
            if (files.error.empty()) files.error = e.what();
            return false;
        }
    }
    static std::string expand(const std::string& path, void*) { return path; }
    static bool read(std::vector<unsigned char>* out, std::string* err, const std::string& asked,
                     void* self) {
        auto& files = *static_cast<BufferFiles*>(self);
        const std::string path = contentPath(asked);
        try {
            *out = Mesh::readModelBytes(files.paths.resolve(path), path);
            return true;
        } catch (const LoadError& e) {
            if (files.error.empty()) files.error = e.what();
            if (err) *err = e.what();
            return false;
        }
    }
    static bool write(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
        return false;
    }
};

// The JSON of a .gltf, or the JSON chunk of a .glb, within the limits of every JSON document.
void checkModelJson(const std::vector<unsigned char>& bytes, bool binary, const std::string& shownName) {
    const auto* text = reinterpret_cast<const char*>(bytes.data());
    if (!binary) {
        checkJsonLimits(std::string_view(text, bytes.size()), shownName);
        return;
    }
    if (bytes.size() < 20 || std::memcmp(text, "glTF", 4) != 0) return;  // the library says what is wrong
    std::uint32_t length = 0;
    std::memcpy(&length, text + 12, 4);
    if (std::uint64_t{length} + 20 > bytes.size()) return;
    checkJsonLimits(std::string_view(text + 20, length), shownName);
}

}  // namespace

std::vector<unsigned char> Mesh::readModelBytes(const std::filesystem::path& realPath,
                                                const std::string& shownName) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(realPath, ec);
    if (ec) throw LoadError(shownName + ": cannot be read (" + ec.message() + ")");
    if (size > kMaxModelBytes)
        throw LoadError(shownName + ": " + std::to_string(size) +
                        " bytes, more than a model file may hold (" + std::to_string(kMaxModelBytes) + ")");
    std::ifstream in(realPath, std::ios::binary);
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.eof() && in.fail()) throw LoadError(shownName + ": cannot be read");
    return bytes;
}

std::unique_ptr<Mesh> Mesh::fromGltf(const ContentPaths& paths, const std::string& contentPath) {
    const std::string& shownName = contentPath;
    const std::vector<unsigned char> bytes = readModelBytes(paths.existing(contentPath), shownName);
    const bool binary = contentPath.ends_with(".glb");
    checkModelJson(bytes, binary, shownName);

    BufferFiles files{paths, {}};
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(skipImage, nullptr);
    loader.SetFsCallbacks(
        {BufferFiles::exists, BufferFiles::expand, BufferFiles::read, BufferFiles::write, &files});
    const std::string folder =
        std::string(BufferFiles::kBase) + std::filesystem::path(contentPath).parent_path().generic_string();
    tinygltf::Model model;
    std::string err, warn;
    bool ok = false;
    try {
        ok = binary ? loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(),
                                                  static_cast<unsigned>(bytes.size()), folder)
                    : loader.LoadASCIIFromString(&model, &err, &warn,
                                                 reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<unsigned>(bytes.size()), folder);
    } catch (const std::exception& e) {
        throw LoadError(shownName + ": not a readable glTF file (" + e.what() + ")");
    }
    if (!files.error.empty()) throw LoadError(shownName + ": a buffer: " + files.error);
    if (!ok) {
        for (auto at = err.find(BufferFiles::kBase); at != std::string::npos;
             at = err.find(BufferFiles::kBase))
            err.erase(at, BufferFiles::kBase.size());
        while (!err.empty() && err.back() == '\n')
            err.pop_back();
        throw LoadError(shownName + ": not a readable glTF file" + (err.empty() ? "" : " (" + err + ")"));
    }
    auto mesh = std::make_unique<Mesh>();
    try {
        // Nodes may share children: the instances are counted, so that a few nodes naming the same child
        // twice at every level cannot multiply into billions of visits.
        constexpr int kMaxNodeInstances = 1 << 16;
        int instances = 0;
        std::function<void(int, const Mat4&, int)> visit = [&](int index, const Mat4& parent, int depth) {
            if (depth > 64) throw LoadError(shownName + ": nodes nest too deep (a cycle?)");
            if (++instances > kMaxNodeInstances)
                throw LoadError(shownName + ": more than " + std::to_string(kMaxNodeInstances) +
                                " node instances (nodes shared too often)");
            if (index < 0 || index >= static_cast<int>(model.nodes.size()))
                throw LoadError(shownName + ": a node index is out of range");
            const auto& node = model.nodes[static_cast<size_t>(index)];
            Mat4 m = parent * nodeMatrix(node);
            if (node.mesh >= 0) {
                if (node.mesh >= static_cast<int>(model.meshes.size()))
                    throw LoadError(shownName + ": a mesh index is out of range");
                for (const auto& prim : model.meshes[static_cast<size_t>(node.mesh)].primitives)
                    addPrimitive(*mesh, model, prim, m, shownName);
            }
            for (int child : node.children)
                visit(child, m, depth + 1);
        };
        if (!model.scenes.empty()) {
            int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
            for (int root : model.scenes.at(static_cast<size_t>(scene)).nodes)
                visit(root, Mat4(1.0f), 0);
        } else {
            for (const auto& m : model.meshes)
                for (const auto& prim : m.primitives)
                    addPrimitive(*mesh, model, prim, Mat4(1.0f), shownName);
        }
    } catch (const std::out_of_range&) {
        throw LoadError(shownName + ": a buffer or view index is out of range");
    }
    if (mesh->indices.empty()) throw LoadError(shownName + ": the glTF file holds no triangles");
    mesh->recalculateBounds();
    return mesh;
}
