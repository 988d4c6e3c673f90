#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/JointPose.h"

class GltfFile;

// A hierarchy of named joints with their rest poses, parents listed before their children. Poses are
// relative to the skeleton's root, the object that carries the animator.
class Skeleton {
public:
    struct Joint {
        std::string name;
        int parent = -1;
        JointPose rest;
    };

    std::vector<Joint> joints;
    // The joint of each node of the file it was read from (-1 for nodes outside its default scene).
    std::vector<int> jointOfNode;

    int size() const { return static_cast<int>(joints.size()); }
    // The first joint of that name, or -1.
    int find(std::string_view name) const;
    // Every node under the file's default scene, in depth-first order. Throws LoadError naming the file.
    static Skeleton fromGltf(const GltfFile& file);
    // Root-relative matrices of the joints for a pose (one entry per joint each).
    void globals(std::span<const JointPose> local, std::span<Mat4> out) const;
};
