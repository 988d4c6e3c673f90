// Mesh::fromGltf: geometry of a glTF 2.0 file, with its skin when it has one; images are not decoded
// (materials come from the renderer that draws the mesh).
#include <cstring>
#include <functional>
#include <stdexcept>

#include "engine/anim/GltfFile.h"
#include "engine/assets/LoadError.h"
#include "engine/render/Mesh.h"

namespace {

// The most vertices and triangle corners a model may make, all of its meshes and node instances together.
constexpr std::size_t kMaxVertices = std::size_t{1} << 22;
constexpr std::size_t kMaxIndices = std::size_t{3} << 22;

// The skin's joints by name and its inverse bind matrices, in this system's axes.
void readSkin(Mesh& out, const GltfFile& file, int skinIndex) {
    const auto& model = file.model();
    if (skinIndex < 0 || skinIndex >= static_cast<int>(model.skins.size()))
        throw LoadError(file.name() + ": a skin index is out of range");
    const auto& skin = model.skins[static_cast<size_t>(skinIndex)];
    if (skin.joints.empty()) throw LoadError(file.name() + ": a skin has no joints");
    if (skin.joints.size() > Mesh::kMaxJoints)
        throw LoadError(file.name() + ": a skin has " + std::to_string(skin.joints.size()) +
                        " joints (at most " + std::to_string(Mesh::kMaxJoints) + " are drawn)");
    out.skinJoints.clear();
    for (int j : skin.joints) {
        if (j < 0 || j >= static_cast<int>(model.nodes.size()))
            throw LoadError(file.name() + ": a skin's joint is not a node");
        out.skinJoints.push_back(file.nodeName(j));
    }
    out.inverseBindMatrices.assign(skin.joints.size(), Mat4(1.0f));
    if (skin.inverseBindMatrices >= 0) {
        std::vector<float> m = file.floats(skin.inverseBindMatrices, 16);
        if (m.size() != skin.joints.size() * 16)
            throw LoadError(file.name() + ": a skin has not one inverse bind matrix per joint");
        for (size_t i = 0; i < skin.joints.size(); ++i) {
            Mat4 ibm;
            std::memcpy(&ibm[0][0], &m[i * 16], sizeof(float) * 16);
            out.inverseBindMatrices[i] = GltfFile::mirrored(ibm);
        }
    }
}

void addPrimitive(Mesh& out, const GltfFile& file, const tinygltf::Primitive& prim, const Mat4& m,
                  bool skinned) {
    if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) return;  // points and lines are not drawn
    const std::string& name = file.name();
    auto pos = prim.attributes.find("POSITION");
    if (pos == prim.attributes.end()) throw LoadError(name + ": a primitive has no POSITION");
    std::vector<float> p = file.floats(pos->second, 3);
    const size_t count = p.size() / 3;
    std::vector<float> n, uv, w;
    std::vector<std::uint32_t> j;
    if (auto it = prim.attributes.find("NORMAL"); it != prim.attributes.end()) n = file.floats(it->second, 3);
    if (auto it = prim.attributes.find("TEXCOORD_0"); it != prim.attributes.end())
        uv = file.floats(it->second, 2);
    if (skinned) {
        auto ji = prim.attributes.find("JOINTS_0");
        auto wi = prim.attributes.find("WEIGHTS_0");
        if (ji == prim.attributes.end() || wi == prim.attributes.end())
            throw LoadError(name + ": a skinned primitive has no JOINTS_0 and WEIGHTS_0");
        j = file.unsignedInts(ji->second, 4);
        w = file.weights(wi->second, 4);
        if (j.size() != count * 4 || w.size() != count * 4)
            throw LoadError(name + ": a primitive's attributes differ in length");
    }
    if ((!n.empty() && n.size() != count * 3) || (!uv.empty() && uv.size() != count * 2))
        throw LoadError(name + ": a primitive's attributes differ in length");
    if (out.positions.size() + count > kMaxVertices)
        throw LoadError(name + ": more than " + std::to_string(kMaxVertices) +
                        " vertices in all (a model may hold no more)");
    const auto base = static_cast<std::uint32_t>(out.positions.size());
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    const auto joints = static_cast<std::uint32_t>(out.skinJoints.size());
    for (size_t i = 0; i < count; ++i) {
        Vec3 v = Vec3(m * Vec4(p[i * 3], p[i * 3 + 1], p[i * 3 + 2], 1.0f));
        Vec3 nv = n.empty() ? Vec3(0, 1, 0) : glm::normalize(nm * Vec3(n[i * 3], n[i * 3 + 1], n[i * 3 + 2]));
        // glTF is right-handed: mirroring x brings it into this system's left-handed axes.
        out.positions.push_back(GltfFile::mirrored(v));
        out.normals.push_back(GltfFile::mirrored(nv));
        out.uvs.push_back(uv.empty() ? Vec2(0.0f) : Vec2(uv[i * 2], uv[i * 2 + 1]));
        if (!out.skinJoints.empty()) {
            glm::uvec4 ji(0u);
            Vec4 wi(0.0f);
            if (skinned) {
                float sum = 0.0f;
                for (int c = 0; c < 4; ++c) {
                    float wc = w[i * 4 + static_cast<size_t>(c)];
                    if (!(wc >= 0.0f)) throw LoadError(name + ": a negative or invalid joint weight");
                    std::uint32_t jc = j[i * 4 + static_cast<size_t>(c)];
                    if (wc > 0.0f && jc >= joints)
                        throw LoadError(name + ": a vertex names joint " + std::to_string(jc) +
                                        " of a skin with " + std::to_string(joints));
                    ji[c] = wc > 0.0f ? jc : 0u;
                    wi[c] = wc;
                    sum += wc;
                }
                // Weights that do not add up to 1 are scaled to; a vertex without any stays where it is.
                if (sum > 0.0f) wi /= sum;
            }
            out.joints.push_back(ji);
            out.weights.push_back(wi);
        }
    }
    std::vector<std::uint32_t> idx;
    if (prim.indices >= 0) {
        idx = file.unsignedInts(prim.indices, 1);
    } else {
        idx.resize(count);
        for (size_t i = 0; i < count; ++i)
            idx[i] = static_cast<std::uint32_t>(i);
    }
    if (idx.size() % 3 != 0) throw LoadError(name + ": a triangle list whose length is not a multiple of 3");
    if (out.indices.size() + idx.size() > kMaxIndices)
        throw LoadError(name + ": more than " + std::to_string(kMaxIndices / 3) +
                        " triangles in all (a model may hold no more)");
    for (size_t i = 0; i < idx.size(); i += 3) {
        if (idx[i] >= count || idx[i + 1] >= count || idx[i + 2] >= count)
            throw LoadError(name + ": a triangle index is out of range");
        // The mirror turns the winding round.
        out.indices.insert(out.indices.end(), {base + idx[i], base + idx[i + 2], base + idx[i + 1]});
    }
}

}  // namespace

std::unique_ptr<Mesh> Mesh::fromGltf(const ContentPaths& paths, const std::string& contentPath) {
    const std::string& shownName = contentPath;
    GltfFile file(paths, contentPath);
    const auto& model = file.model();
    auto mesh = std::make_unique<Mesh>();
    // One skin a mesh: the first skinned node's. Its primitives stay in the skin's bind space (glTF ignores a
    // skinned node's own transform); the other primitives are placed by their nodes and follow no joint.
    int skin = -1;
    for (const auto& node : model.nodes)
        if (node.mesh >= 0 && node.skin >= 0) {
            if (skin >= 0 && node.skin != skin) throw LoadError(shownName + ": meshes with different skins");
            skin = node.skin;
        }
    try {
        if (skin >= 0) readSkin(*mesh, file, skin);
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
            Mat4 m = parent * file.nodeMatrix(index);
            if (node.mesh >= 0) {
                if (node.mesh >= static_cast<int>(model.meshes.size()))
                    throw LoadError(shownName + ": a mesh index is out of range");
                const bool skinned = node.skin >= 0;
                for (const auto& prim : model.meshes[static_cast<size_t>(node.mesh)].primitives)
                    addPrimitive(*mesh, file, prim, skinned ? Mat4(1.0f) : m, skinned);
            }
            for (int child : node.children)
                visit(child, m, depth + 1);
        };
        if (!model.scenes.empty()) {
            for (int root : file.roots())
                visit(root, Mat4(1.0f), 0);
        } else {
            for (const auto& m : model.meshes)
                for (const auto& prim : m.primitives)
                    addPrimitive(*mesh, file, prim, Mat4(1.0f), false);
        }
    } catch (const std::out_of_range&) {
        throw LoadError(shownName + ": a buffer or view index is out of range");
    }
    if (mesh->indices.empty()) throw LoadError(shownName + ": the glTF file holds no triangles");
    mesh->recalculateBounds();
    return mesh;
}
