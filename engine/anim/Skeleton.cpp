#include "engine/anim/Skeleton.h"

#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/GltfFile.h"
#include "engine/assets/LoadError.h"

int Skeleton::find(std::string_view name) const {
    for (size_t i = 0; i < joints.size(); ++i)
        if (joints[i].name == name) return static_cast<int>(i);
    return -1;
}

Skeleton Skeleton::fromGltf(const GltfFile& file) {
    const auto& nodes = file.model().nodes;
    Skeleton s;
    s.jointOfNode.assign(nodes.size(), -1);
    std::function<void(int, int, int)> visit = [&](int node, int parent, int depth) {
        if (depth > 64) throw LoadError(file.name() + ": nodes nest too deep (a cycle?)");
        if (node < 0 || node >= static_cast<int>(nodes.size()))
            throw LoadError(file.name() + ": a node index is out of range");
        if (s.jointOfNode[static_cast<size_t>(node)] >= 0)
            throw LoadError(file.name() + ": node " + std::to_string(node) + " has two parents");
        Joint j;
        j.name = file.nodeName(node);
        j.parent = parent;
        file.nodePose(node, j.rest.position, j.rest.rotation, j.rest.scale);
        const int index = static_cast<int>(s.joints.size());
        s.joints.push_back(std::move(j));
        s.jointOfNode[static_cast<size_t>(node)] = index;
        for (int child : nodes[static_cast<size_t>(node)].children)
            visit(child, index, depth + 1);
    };
    for (int root : file.roots())
        visit(root, -1, 0);
    return s;
}

void Skeleton::globals(std::span<const JointPose> local, std::span<Mat4> out) const {
    for (size_t i = 0; i < joints.size() && i < local.size() && i < out.size(); ++i) {
        const JointPose& p = local[i];
        Mat4 m = glm::translate(Mat4(1.0f), p.position) * glm::mat4_cast(p.rotation);
        m = glm::scale(m, p.scale);
        const int parent = joints[i].parent;
        out[i] = parent >= 0 ? out[static_cast<size_t>(parent)] * m : m;
    }
}
