#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/anim/GltfFile.h"
#include "engine/anim/Skeleton.h"
#include "engine/assets/LoadError.h"
#include "engine/math/Rotation.h"

namespace {
Vec4 interpolate(const AnimationClip::Channel& c, float time) {
    const auto& t = c.times;
    if (time <= t.front()) return c.values.front();
    if (time >= t.back()) return c.values.back();
    const size_t hi = static_cast<size_t>(std::upper_bound(t.begin(), t.end(), time) - t.begin());
    const size_t lo = hi - 1;
    if (c.interpolation == AnimationClip::Interpolation::Step) return c.values[lo];
    const float f = (time - t[lo]) / (t[hi] - t[lo]);
    const Vec4& a = c.values[lo];
    const Vec4& b = c.values[hi];
    if (c.property != AnimationClip::Property::Rotation) return a + (b - a) * f;
    Quat q = slerp(Quat(a.w, a.x, a.y, a.z), Quat(b.w, b.x, b.y, b.z), f);
    return {q.x, q.y, q.z, q.w};
}
}  // namespace

void AnimationClip::sample(float time, std::span<JointPose> pose) const {
    for (const Channel& c : channels) {
        if (c.joint < 0 || static_cast<size_t>(c.joint) >= pose.size() || c.times.empty()) continue;
        const Vec4 v = interpolate(c, time);
        JointPose& p = pose[static_cast<size_t>(c.joint)];
        switch (c.property) {
            case Property::Position:
                p.position = Vec3(v);
                break;
            case Property::Rotation:
                p.rotation = glm::normalize(Quat(v.w, v.x, v.y, v.z));
                break;
            case Property::Scale:
                p.scale = Vec3(v);
                break;
        }
    }
}

AnimationClip AnimationClip::fromGltf(const GltfFile& file, int index, const Skeleton& skeleton) {
    const auto& model = file.model();
    const auto& anim = model.animations.at(static_cast<size_t>(index));
    AnimationClip clip;
    clip.name = anim.name.empty() ? "animation " + std::to_string(index) : anim.name;
    const std::string where = file.name() + ": animation '" + clip.name + "'";
    for (const auto& ch : anim.channels) {
        if (ch.sampler < 0 || ch.sampler >= static_cast<int>(anim.samplers.size()))
            throw LoadError(where + ": a channel's sampler is out of range");
        const auto& sampler = anim.samplers[static_cast<size_t>(ch.sampler)];
        Channel c;
        if (ch.target_path == "translation")
            c.property = Property::Position;
        else if (ch.target_path == "rotation")
            c.property = Property::Rotation;
        else if (ch.target_path == "scale")
            c.property = Property::Scale;
        else
            throw LoadError(where + ": channels of '" + ch.target_path + "' are not played");
        if (sampler.interpolation == "STEP")
            c.interpolation = Interpolation::Step;
        else if (sampler.interpolation == "LINEAR" || sampler.interpolation.empty())
            c.interpolation = Interpolation::Linear;
        else
            throw LoadError(where + ": " + sampler.interpolation + " interpolation is not played");
        if (ch.target_node < 0 || ch.target_node >= static_cast<int>(skeleton.jointOfNode.size()) ||
            skeleton.jointOfNode[static_cast<size_t>(ch.target_node)] < 0)
            throw LoadError(where + ": a channel moves a node outside the skeleton");
        c.joint = skeleton.jointOfNode[static_cast<size_t>(ch.target_node)];
        c.times = file.floats(sampler.input, 1);
        const int components = c.property == Property::Rotation ? 4 : 3;
        std::vector<float> v = file.floats(sampler.output, components);
        if (c.times.empty() || v.size() != c.times.size() * static_cast<size_t>(components))
            throw LoadError(where + ": a channel has not one value per key");
        for (size_t i = 0; i < c.times.size(); ++i) {
            if (!std::isfinite(c.times[i]) || c.times[i] < 0.0f || (i > 0 && c.times[i] <= c.times[i - 1]))
                throw LoadError(where + ": key times are not increasing from 0");
            const float* e = &v[i * static_cast<size_t>(components)];
            for (int k = 0; k < components; ++k)
                if (!std::isfinite(e[k])) throw LoadError(where + ": a key value is not a number");
            if (c.property == Property::Rotation) {
                Quat q = GltfFile::mirrored(Quat(e[3], e[0], e[1], e[2]));
                if (glm::length(q) < 1e-6f) throw LoadError(where + ": a rotation key of length 0");
                q = glm::normalize(q);
                c.values.emplace_back(q.x, q.y, q.z, q.w);
            } else {
                Vec3 p(e[0], e[1], e[2]);
                c.values.emplace_back(c.property == Property::Position ? GltfFile::mirrored(p) : p, 0.0f);
            }
        }
        clip.length = std::max(clip.length, c.times.back());
        clip.channels.push_back(std::move(c));
    }
    return clip;
}
