// Mesh::fromGltf: geometry of a glTF 2.0 file through tinygltf; images are not decoded (materials come
// from the renderer that draws the mesh).
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/LoadError.h"
#include "engine/render/Mesh.h"

namespace {

// Reports success without decoding anything, so a file with textures still loads for its geometry.
bool skipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
               void*) {
    return true;
}

// Reads one accessor as floats (count × components), whatever its stored component type.
std::vector<float> readFloats(const tinygltf::Model& model, int accessorIndex, int components,
                              const std::string& file) {
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(model.accessors.size()))
        throw LoadError(file + ": an accessor index is out of range");
    const auto& acc = model.accessors[static_cast<size_t>(accessorIndex)];
    // Only 32-bit floats with exactly this many components are taken; other storage, such as
    // normalised integers, is refused and not converted.
    if (tinygltf::GetNumComponentsInType(static_cast<uint32_t>(acc.type)) != components ||
        acc.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT)
        throw LoadError(file + ": accessor " + std::to_string(accessorIndex) + " is not " +
                        std::to_string(components) + " floats per element");
    std::vector<float> out(acc.count * static_cast<size_t>(components), 0.0f);
    if (acc.bufferView < 0) return out;  // all zero (sparse accessors are not read)
    // at() throws std::out_of_range for a bad index, and a negative buffer number becomes huge as
    // a size_t and throws too; fromGltf turns that into a LoadError.
    const auto& view = model.bufferViews.at(static_cast<size_t>(acc.bufferView));
    const auto& buffer = model.buffers.at(static_cast<size_t>(view.buffer));
    size_t stride = view.byteStride ? view.byteStride : sizeof(float) * static_cast<size_t>(components);
    size_t start = view.byteOffset + acc.byteOffset;
    // The end of the last element, which needs only its own bytes and not a whole stride. Three
    // positions interleaved with normals at stride 24 from start 0 need 24 * 2 + 12 = 60 bytes,
    // not 72. With count 0 the subtraction would wrap round, so that case is kept apart.
    size_t need = acc.count ? start + stride * (acc.count - 1) + sizeof(float) * components : start;
    if (need > buffer.data.size() || need > view.byteOffset + view.byteLength)
        throw LoadError(file + ": accessor " + std::to_string(accessorIndex) + " reads past its buffer");
    for (size_t i = 0; i < acc.count; ++i)
        std::memcpy(&out[i * static_cast<size_t>(components)], buffer.data.data() + start + i * stride,
                    sizeof(float) * static_cast<size_t>(components));
    return out;
}

// Widens indices of 1, 2 or 4 bytes to 32 bits. The values are not compared with the vertex count
// here; addPrimitive does that.
std::vector<std::uint32_t> readIndices(const tinygltf::Model& model, int accessorIndex,
                                       const std::string& file) {
    const auto& acc = model.accessors.at(static_cast<size_t>(accessorIndex));
    if (acc.bufferView < 0) throw LoadError(file + ": an index accessor has no data");
    const auto& view = model.bufferViews.at(static_cast<size_t>(acc.bufferView));
    const auto& buffer = model.buffers.at(static_cast<size_t>(view.buffer));
    size_t size =
        static_cast<size_t>(tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(acc.componentType)));
    if (size != 1 && size != 2 && size != 4) throw LoadError(file + ": indices of an unknown type");
    size_t stride = view.byteStride ? view.byteStride : size;
    size_t start = view.byteOffset + acc.byteOffset;
    if (acc.count && start + stride * (acc.count - 1) + size > buffer.data.size())
        throw LoadError(file + ": indices read past their buffer");
    std::vector<std::uint32_t> out(acc.count);
    for (size_t i = 0; i < acc.count; ++i) {
        const unsigned char* p = buffer.data.data() + start + i * stride;
        if (size == 1) out[i] = *p;
        // The low byte comes first: bytes 44 and 1 give 44 + 256 = 300.
        if (size == 2) out[i] = static_cast<std::uint32_t>(p[0] | (p[1] << 8));
        if (size == 4) std::memcpy(&out[i], p, 4);
    }
    return out;
}

// Gives the node's transform relative to its parent. A 16-element matrix wins over the separate
// parts; without one, a part that is absent counts as identity.
Mat4 nodeMatrix(const tinygltf::Node& n) {
    if (n.matrix.size() == 16) {
        Mat4 m;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                m[c][r] = static_cast<float>(n.matrix[static_cast<size_t>(c * 4 + r)]);
        return m;
    }
    // Each step multiplies on the right, so a point is scaled first, then rotated, then moved:
    // scale 2 and translation 1 along x take x = 3 to 7.
    Mat4 m(1.0f);
    if (n.translation.size() == 3)
        m = glm::translate(m, Vec3(static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                                   static_cast<float>(n.translation[2])));
    // glTF stores a quaternion as x, y, z, w, while this constructor takes w first.
    if (n.rotation.size() == 4)
        m *= glm::mat4_cast(Quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                 static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
    if (n.scale.size() == 3)
        m = glm::scale(m, Vec3(static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                               static_cast<float>(n.scale[2])));
    return m;
}

// Appends one primitive to out with m baked into its vertices. A throw midway leaves out partly
// filled, so the caller must drop the mesh, as fromGltf does.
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
    // Taken before this primitive's vertices are appended. The file numbers vertices per
    // primitive, so with 24 vertices already in out, local index 0 becomes 24.
    const auto base = static_cast<std::uint32_t>(out.positions.size());
    // The inverse transpose keeps normals perpendicular under uneven scale: with x doubled, (1, 1,
    // 0) becomes (0.5, 1, 0) before normalising, whereas m itself would give (2, 1, 0).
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
    // The loop below reads idx[i + 2], so a leftover index or two would take it past the end.
    if (idx.size() % 3 != 0) throw LoadError(file + ": a triangle list whose length is not a multiple of 3");
    for (size_t i = 0; i < idx.size(); i += 3) {
        // Checked against this primitive's own count, since a larger index plus base could land in
        // another primitive's vertices.
        if (idx[i] >= count || idx[i + 1] >= count || idx[i + 2] >= count)
            throw LoadError(file + ": a triangle index is out of range");
        // The mirror turns the winding round.
        out.indices.insert(out.indices.end(), {base + idx[i], base + idx[i + 2], base + idx[i + 1]});
    }
}

}  // namespace

std::unique_ptr<Mesh> Mesh::fromGltf(const std::string& realPath, const std::string& shownName) {
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(skipImage, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    // Chosen by the ending alone, in lower case; a path with any other ending is read as JSON
    // text.
    bool binary = realPath.size() >= 4 && realPath.compare(realPath.size() - 4, 4, ".glb") == 0;
    bool ok = binary ? loader.LoadBinaryFromFile(&model, &err, &warn, realPath)
                     : loader.LoadASCIIFromFile(&model, &err, &warn, realPath);
    if (!ok) {
        // The loader's messages carry the real path; the content path is what the user knows.
        throw LoadError(shownName + ": not a readable glTF file" + (err.empty() ? "" : " (" + err + ")"));
    }
    auto mesh = std::make_unique<Mesh>();
    try {
        // A std::function, because the lambda has to call itself for the children. A mesh is added
        // on each visit of a node that names it, so a mesh used by several nodes is copied under
        // each transform.
        std::function<void(int, const Mat4&, int)> visit = [&](int index, const Mat4& parent, int depth) {
            // Roots have depth 0, so 65 levels pass; a cycle would otherwise recurse without end.
            if (depth > 64) throw LoadError(shownName + ": nodes nest too deep (a cycle?)");
            if (index < 0 || index >= static_cast<int>(model.nodes.size()))
                throw LoadError(shownName + ": a node index is out of range");
            const auto& node = model.nodes[static_cast<size_t>(index)];
            // The parent stands on the left so that the node's own transform applies first.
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
            // Only one scene is read: the default one, or the first when the file names none.
            int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
            for (int root : model.scenes.at(static_cast<size_t>(scene)).nodes)
                visit(root, Mat4(1.0f), 0);
        } else {
            // With no scene to place them, the meshes are added once each, untransformed, and the
            // nodes are ignored.
            for (const auto& m : model.meshes)
                for (const auto& prim : m.primitives)
                    addPrimitive(*mesh, model, prim, Mat4(1.0f), shownName);
        }
    } catch (const std::out_of_range&) {
        throw LoadError(shownName + ": a buffer or view index is out of range");
    }
    // A file with only points or lines, or with no mesh in the chosen scene, ends here.
    if (mesh->indices.empty()) throw LoadError(shownName + ": the glTF file holds no triangles");
    mesh->recalculateBounds();
    return mesh;
}
