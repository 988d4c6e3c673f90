#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/anim/JointPose.h"

class GltfFile;
class Skeleton;

// Key frames of joint positions, rotations and scales over time, read from a glTF animation. Each channel
// moves one property of one joint, linearly (rotations along the shorter arc) or in steps.
class AnimationClip {
public:
    enum class Property { Position, Rotation, Scale };
    enum class Interpolation { Linear, Step };
    struct Channel {
        int joint = 0;
        Property property = Property::Position;
        Interpolation interpolation = Interpolation::Linear;
        std::vector<float> times;  // increasing, seconds
        std::vector<Vec4> values;  // positions and scales in xyz, rotations as x, y, z, w
    };

    std::string name;
    float length = 0.0f;  // the last key's time
    std::vector<Channel> channels;

    // Writes the clip's properties at `time` (held before the first key and after the last) into the pose;
    // joints and properties the clip does not move are left as they are.
    void sample(float time, std::span<JointPose> pose) const;
    // Animation number `index` of the file, its channels mapped onto the skeleton read from the same file.
    // Throws LoadError naming the file for channels it cannot play (cubic splines, weights, bad keys).
    static AnimationClip fromGltf(const GltfFile& file, int index, const Skeleton& skeleton);
};
