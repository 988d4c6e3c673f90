// The one build of tinygltf in the program, with the checked accessor readers every glTF reader uses.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include "engine/anim/GltfFile.h"

#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/assets/LoadError.h"

namespace {
bool skipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
               void*) {
    return true;
}
}  // namespace

GltfFile::GltfFile(const std::string& realPath, const std::string& shownName) : name_(shownName) {
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(skipImage, nullptr);
    std::string err, warn;
    bool binary = realPath.size() >= 4 && realPath.compare(realPath.size() - 4, 4, ".glb") == 0;
    bool ok = binary ? loader.LoadBinaryFromFile(&model_, &err, &warn, realPath)
                     : loader.LoadASCIIFromFile(&model_, &err, &warn, realPath);
    // The loader's messages carry the real path; the content path is what the user knows.
    if (!ok)
        throw LoadError(shownName + ": not a readable glTF file" + (err.empty() ? "" : " (" + err + ")"));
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
    std::vector<Out> out(acc.count * n, Out{});
    if (acc.bufferView < 0) return out;  // all zero (sparse accessors are not read)
    if (acc.bufferView >= static_cast<int>(model_.bufferViews.size()))
        throw LoadError(name_ + ": a buffer view index is out of range");
    const auto& view = model_.bufferViews[static_cast<size_t>(acc.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model_.buffers.size()))
        throw LoadError(name_ + ": a buffer index is out of range");
    const auto& buffer = model_.buffers[static_cast<size_t>(view.buffer)];
    const size_t element = static_cast<size_t>(size) * n;
    const size_t stride = view.byteStride ? view.byteStride : element;
    const size_t start = view.byteOffset + acc.byteOffset;
    const size_t need = acc.count ? start + stride * (acc.count - 1) + element : start;
    if (need > buffer.data.size() || need > view.byteOffset + view.byteLength)
        throw LoadError(name_ + ": accessor " + std::to_string(index) + " reads past its buffer");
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
