// The one build of tinygltf in the program, with the checked accessor readers every glTF reader uses.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include "engine/anim/GltfFile.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/assets/ContentPaths.h"
#include "engine/assets/JsonLimits.h"
#include "engine/assets/LoadError.h"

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

// The library reads a .gltf's buffers through these: each name it asks for is a content path (the model's
// folder joined with the buffer's uri), resolved by the content-path rules and read up to kMaxBytes.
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
            *out = GltfFile::readBytes(files.paths.resolve(path), path);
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
void checkJson(const std::vector<unsigned char>& bytes, bool binary, const std::string& shownName) {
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

std::vector<unsigned char> GltfFile::readBytes(const std::filesystem::path& realPath,
                                               const std::string& shownName) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(realPath, ec);
    if (ec) throw LoadError(shownName + ": cannot be read (" + ec.message() + ")");
    if (size > kMaxBytes)
        throw LoadError(shownName + ": " + std::to_string(size) +
                        " bytes, more than a model file may hold (" + std::to_string(kMaxBytes) + ")");
    std::ifstream in(realPath, std::ios::binary);
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.eof() && in.fail()) throw LoadError(shownName + ": cannot be read");
    return bytes;
}

GltfFile::GltfFile(const ContentPaths& paths, const std::string& contentPath) : name_(contentPath) {
    const std::string& shownName = contentPath;
    const std::vector<unsigned char> bytes = readBytes(paths.existing(contentPath), shownName);
    const bool binary = contentPath.ends_with(".glb");
    checkJson(bytes, binary, shownName);

    BufferFiles files{paths, {}};
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(skipImage, nullptr);
    loader.SetFsCallbacks(
        {BufferFiles::exists, BufferFiles::expand, BufferFiles::read, BufferFiles::write, &files});
    const std::string folder =
        std::string(BufferFiles::kBase) + std::filesystem::path(contentPath).parent_path().generic_string();
    std::string err, warn;
    bool ok = false;
    try {
        ok = binary ? loader.LoadBinaryFromMemory(&model_, &err, &warn, bytes.data(),
                                                  static_cast<unsigned>(bytes.size()), folder)
                    : loader.LoadASCIIFromString(&model_, &err, &warn,
                                                 reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<unsigned>(bytes.size()), folder);
    } catch (const std::exception& e) {
        throw LoadError(shownName + ": not a readable glTF file (" + e.what() + ")");
    }
    if (!files.error.empty()) throw LoadError(shownName + ": a buffer: " + files.error);
    if (!ok) {
        // The messages name content paths, never the real ones.
        for (auto at = err.find(BufferFiles::kBase); at != std::string::npos;
             at = err.find(BufferFiles::kBase))
            err.erase(at, BufferFiles::kBase.size());
        while (!err.empty() && err.back() == '\n')
            err.pop_back();
        throw LoadError(shownName + ": not a readable glTF file" + (err.empty() ? "" : " (" + err + ")"));
    }
}

const tinygltf::Accessor& GltfFile::accessor(int index) const {
    if (index < 0 || index >= static_cast<int>(model_.accessors.size()))
        throw LoadError(name_ + ": an accessor index is out of range");
    return model_.accessors[static_cast<size_t>(index)];
}

template <class Out, class Convert>
std::vector<Out> GltfFile::read(int index, int components, Convert convert) const {
    const auto& acc = accessor(index);
    if (tinygltf::GetNumComponentsInType(static_cast<uint32_t>(acc.type)) != components)
        throw LoadError(name_ + ": accessor " + std::to_string(index) + " is not " +
                        std::to_string(components) + " values per element");
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(acc.componentType));
    if (size <= 0) throw LoadError(name_ + ": accessor " + std::to_string(index) + " has an unknown type");
    const size_t n = static_cast<size_t>(components);
    if (acc.count > kMaxElements)
        throw LoadError(name_ + ": accessor " + std::to_string(index) + ": " + std::to_string(acc.count) +
                        " elements, more than a model may hold (" + std::to_string(kMaxElements) + ")");
    if (acc.bufferView < 0) return std::vector<Out>(acc.count * n, Out{});  // all zero (sparse is not read)
    if (acc.bufferView >= static_cast<int>(model_.bufferViews.size()))
        throw LoadError(name_ + ": a buffer view index is out of range");
    const auto& view = model_.bufferViews[static_cast<size_t>(acc.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model_.buffers.size()))
        throw LoadError(name_ + ": a buffer index is out of range");
    const auto& buffer = model_.buffers[static_cast<size_t>(view.buffer)];
    // In arithmetic that cannot wrap: the view within its buffer, the elements within the view.
    const std::uint64_t element = static_cast<std::uint64_t>(size) * n;
    std::uint64_t viewEnd = 0, need = acc.byteOffset, last = 0;
    if (!add(view.byteOffset, view.byteLength, viewEnd) || viewEnd > buffer.data.size())
        throw LoadError(name_ + ": accessor " + std::to_string(index) +
                        ": its buffer view reaches past its buffer");
    const std::uint64_t stride = view.byteStride ? view.byteStride : element;
    if (stride < element)
        throw LoadError(name_ + ": accessor " + std::to_string(index) +
                        ": its stride is shorter than an element");
    if ((acc.count > 0 &&
         (!mul(stride, acc.count - 1, last) || !add(need, last, need) || !add(need, element, need))) ||
        need > view.byteLength)
        throw LoadError(name_ + ": accessor " + std::to_string(index) + " reads past its buffer");
    const size_t start = view.byteOffset + acc.byteOffset;
    std::vector<Out> out(acc.count * n, Out{});
    for (size_t i = 0; i < acc.count; ++i)
        for (size_t c = 0; c < n; ++c) {
            const unsigned char* p = buffer.data.data() + start + i * stride + c * static_cast<size_t>(size);
            if (!convert(acc, p, out[i * n + c]))
                throw LoadError(name_ + ": accessor " + std::to_string(index) +
                                " holds values of a kind not read here");
        }
    return out;
}

std::vector<float> GltfFile::floats(int index, int components) const {
    return read<float>(index, components, [](const tinygltf::Accessor& a, const unsigned char* p, float& v) {
        if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) return false;
        std::memcpy(&v, p, sizeof v);
        return true;
    });
}

std::vector<float> GltfFile::weights(int index, int components) const {
    return read<float>(index, components, [](const tinygltf::Accessor& a, const unsigned char* p, float& v) {
        switch (a.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT:
                std::memcpy(&v, p, sizeof v);
                return true;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                v = static_cast<float>(p[0]) / 255.0f;
                return a.normalized;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
                v = static_cast<float>(p[0] | (p[1] << 8)) / 65535.0f;
                return a.normalized;
            default:
                return false;
        }
    });
}

std::vector<std::uint32_t> GltfFile::unsignedInts(int index, int components) const {
    return read<std::uint32_t>(index, components,
                               [](const tinygltf::Accessor& a, const unsigned char* p, std::uint32_t& v) {
                                   switch (a.componentType) {
                                       case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                                           v = p[0];
                                           return true;
                                       case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
                                           v = static_cast<std::uint32_t>(p[0] | (p[1] << 8));
                                           return true;
                                       case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
                                           std::memcpy(&v, p, sizeof v);
                                           return true;
                                       default:
                                           return false;
                                   }
                               });
}

std::vector<int> GltfFile::roots() const {
    if (!model_.scenes.empty()) {
        int scene = model_.defaultScene >= 0 && model_.defaultScene < static_cast<int>(model_.scenes.size())
                        ? model_.defaultScene
                        : 0;
        return model_.scenes[static_cast<size_t>(scene)].nodes;
    }
    std::vector<bool> child(model_.nodes.size(), false);
    for (const auto& n : model_.nodes)
        for (int c : n.children)
            if (c >= 0 && c < static_cast<int>(child.size())) child[static_cast<size_t>(c)] = true;
    std::vector<int> out;
    for (size_t i = 0; i < child.size(); ++i)
        if (!child[i]) out.push_back(static_cast<int>(i));
    return out;
}

std::string GltfFile::nodeName(int index) const {
    const auto& n = model_.nodes.at(static_cast<size_t>(index));
    return n.name.empty() ? "node " + std::to_string(index) : n.name;
}

Mat4 GltfFile::nodeMatrix(int index) const {
    const auto& n = model_.nodes.at(static_cast<size_t>(index));
    Mat4 m(1.0f);
    if (n.matrix.size() == 16) {
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                m[c][r] = static_cast<float>(n.matrix[static_cast<size_t>(c * 4 + r)]);
        return m;
    }
    if (n.translation.size() == 3)
        m = glm::translate(m, Vec3(static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                                   static_cast<float>(n.translation[2])));
    if (n.rotation.size() == 4)
        m *= glm::mat4_cast(
            glm::normalize(Quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]))));
    if (n.scale.size() == 3)
        m = glm::scale(m, Vec3(static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                               static_cast<float>(n.scale[2])));
    return m;
}

void GltfFile::nodePose(int index, Vec3& translation, Quat& rotation, Vec3& scale) const {
    const auto& n = model_.nodes.at(static_cast<size_t>(index));
    translation = Vec3(0.0f);
    rotation = Quat(1.0f, 0.0f, 0.0f, 0.0f);
    scale = Vec3(1.0f);
    if (n.matrix.size() == 16) {
        Vec3 skew;
        Vec4 perspective;
        glm::decompose(nodeMatrix(index), scale, rotation, translation, skew, perspective);
    } else {
        if (n.translation.size() == 3)
            translation = Vec3(static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                               static_cast<float>(n.translation[2]));
        if (n.rotation.size() == 4)
            rotation = Quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                            static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]));
        if (n.scale.size() == 3)
            scale = Vec3(static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                         static_cast<float>(n.scale[2]));
    }
    translation = mirrored(translation);
    rotation =
        glm::length(rotation) > 1e-6f ? mirrored(glm::normalize(rotation)) : Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

Mat4 GltfFile::mirrored(const Mat4& m) {
    // S m S with S the mirror of x: the first row and the first column change sign, their common entry stays.
    Mat4 out = m;
    for (int i = 0; i < 4; ++i) {
        out[0][i] = -out[0][i];
        out[i][0] = -out[i][0];
    }
    return out;
}
