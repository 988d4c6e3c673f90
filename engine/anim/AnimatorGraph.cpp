#include "engine/anim/AnimatorGraph.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/BlendWeights.h"
#include "engine/anim/TwoBoneIK.h"

void AnimatorGraph::bind(const AnimatorController* controller) {
    controller_ = controller;
    current_ = {};
    next_ = {};
    fading_ = false;
    goals_ = {};
    const size_t n = controller ? controller->skeleton.joints.size() : 0;
    pose_.resize(n);
    for (size_t i = 0; i < n; ++i)
        pose_[i] = controller->skeleton.joints[i].rest;
    sample_ = pose_;
    sumPosition_.assign(n, Vec3(0.0f));
    sumScale_.assign(n, Vec3(0.0f));
    sumRotation_.assign(n, Vec4(0.0f));
    globals_.assign(n, Mat4(1.0f));
    rotations_.assign(n, Quat(1.0f, 0.0f, 0.0f, 0.0f));
    points_.clear();
    size_t most = 0;
    if (controller) {
        for (const auto& s : controller->states) {
            std::vector<Vec2> pts;
            for (const auto& m : s.motions)
                pts.push_back(m.at);
            most = std::max(most, pts.size());
            points_.push_back(std::move(pts));
        }
        for (const auto& limb : controller->limbs)
            goals_[index(limb.goal)].limb = static_cast<int>(&limb - controller->limbs.data());
        if (!controller->states.empty()) current_.state = 0;
    }
    weights_.assign(most, 0.0f);
    updateGlobals();
}

void AnimatorGraph::motionWeights(int state, std::span<const float> floats) {
    const auto& s = controller_->states[static_cast<size_t>(state)];
    const auto& pts = points_[static_cast<size_t>(state)];
    if (s.blend.empty()) {
        weights_[0] = 1.0f;
        return;
    }
    Vec2 p(0.0f);
    for (size_t k = 0; k < s.blend.size() && k < 2; ++k) {
        const auto in = static_cast<size_t>(s.blend[k]);
        p[static_cast<int>(k)] = in < floats.size() && std::isfinite(floats[in]) ? floats[in] : 0.0f;
    }
    blendWeights(pts, p, std::span<float>(weights_.data(), pts.size()));
}

void AnimatorGraph::advance(Playing& p, float dt, std::span<const float> floats) {
    const auto& s = controller_->states[static_cast<size_t>(p.state)];
    motionWeights(p.state, floats);
    // The cycle lasts the motions' lengths as blended now, so blended walks keep in step.
    float length = 0.0f;
    for (size_t k = 0; k < s.motions.size(); ++k)
        length += weights_[k] * controller_->clips[static_cast<size_t>(s.motions[k].clip)].length;
    if (length > 1e-6f) {
        p.phase += dt * s.speed / length;
        p.phase -= std::floor(p.phase);
    }
}

void AnimatorGraph::accumulate(const Playing& p, float stateWeight, std::span<const float> floats) {
    const auto& s = controller_->states[static_cast<size_t>(p.state)];
    const auto& rest = controller_->skeleton.joints;
    motionWeights(p.state, floats);
    for (size_t k = 0; k < s.motions.size(); ++k) {
        const float w = stateWeight * weights_[k];
        if (w <= 0.0f) continue;
        const AnimationClip& clip = controller_->clips[static_cast<size_t>(s.motions[k].clip)];
        for (size_t j = 0; j < sample_.size(); ++j)
            sample_[j] = rest[j].rest;
        clip.sample(p.phase * clip.length, sample_);
        for (size_t j = 0; j < sample_.size(); ++j) {
            Quat q = sample_[j].rotation;
            // Quaternions on the rest pose's side, so that opposite signs of one turn do not cancel.
            if (glm::dot(q, rest[j].rest.rotation) < 0.0f) q = -q;
            sumPosition_[j] += sample_[j].position * w;
            sumScale_[j] += sample_[j].scale * w;
            sumRotation_[j] += Vec4(q.x, q.y, q.z, q.w) * w;
        }
    }
}

void AnimatorGraph::evaluate(float dt, std::span<const float> floats, std::span<const unsigned char> bools) {
    if (!controller_ || current_.state < 0) return;
    if (!fading_) {
        for (const auto& t : controller_->transitions) {
            if (t.from != current_.state || t.to == current_.state) continue;
            bool holds = true;
            for (const auto& c : t.when) {
                const auto in = static_cast<size_t>(c.input);
                holds = holds && (in < bools.size() ? bools[in] != 0 : false) == c.value;
            }
            if (!holds) continue;
            next_ = {t.to, 0.0f};
            fading_ = true;
            fade_ = 0.0f;
            fadeDuration_ = t.duration;
            break;
        }
    }
    advance(current_, dt, floats);
    float nextWeight = 0.0f;
    if (fading_) {
        advance(next_, dt, floats);
        fade_ += dt;
        nextWeight = fadeDuration_ > 0.0f ? std::min(fade_ / fadeDuration_, 1.0f) : 1.0f;
        if (nextWeight >= 1.0f) {
            current_ = next_;
            fading_ = false;
            nextWeight = 0.0f;
        }
    }
    std::fill(sumPosition_.begin(), sumPosition_.end(), Vec3(0.0f));
    std::fill(sumScale_.begin(), sumScale_.end(), Vec3(0.0f));
    std::fill(sumRotation_.begin(), sumRotation_.end(), Vec4(0.0f));
    accumulate(current_, 1.0f - nextWeight, floats);
    if (fading_) accumulate(next_, nextWeight, floats);
    const auto& rest = controller_->skeleton.joints;
    for (size_t j = 0; j < pose_.size(); ++j) {
        const Vec4 r = sumRotation_[j];
        const float len = glm::length(r);
        pose_[j].position = sumPosition_[j];
        pose_[j].scale = sumScale_[j];
        pose_[j].rotation = len > 1e-6f ? Quat(r.w, r.x, r.y, r.z) / len : rest[j].rest.rotation;
    }
    updateGlobals();
}

void AnimatorGraph::updateGlobals() {
    if (!controller_) return;
    controller_->skeleton.globals(pose_, globals_);
    const auto& joints = controller_->skeleton.joints;
    for (size_t j = 0; j < joints.size(); ++j) {
        const int parent = joints[j].parent;
        rotations_[j] =
            parent >= 0 ? rotations_[static_cast<size_t>(parent)] * pose_[j].rotation : pose_[j].rotation;
    }
}

void AnimatorGraph::beginIK(const Mat4& objectToWorld) {
    toWorld_ = objectToWorld;
    toModel_ = glm::inverse(objectToWorld);
    if (!controller_) return;
    for (auto& g : goals_) {
        if (g.limb < 0) continue;
        const auto& limb = controller_->limbs[static_cast<size_t>(g.limb)];
        g.position = Vec3(toWorld_ * Vec4(position(limb.end), 1.0f));
        g.weight = 0.0f;
    }
}

void AnimatorGraph::setGoalWeight(AvatarIKGoal goal, float w) {
    goals_[index(goal)].weight = std::isfinite(w) ? std::clamp(w, 0.0f, 1.0f) : 0.0f;
}

void AnimatorGraph::solveIK() {
    if (!controller_) return;
    const auto& joints = controller_->skeleton.joints;
    for (const auto& g : goals_) {
        if (g.limb < 0 || g.weight <= 0.0f) continue;
        const auto& limb = controller_->limbs[static_cast<size_t>(g.limb)];
        const Vec3 a = position(limb.upper), b = position(limb.middle), c = position(limb.end);
        Vec3 goal = Vec3(toModel_ * Vec4(g.position, 1.0f));
        if (!std::isfinite(goal.x) || !std::isfinite(goal.y) || !std::isfinite(goal.z)) continue;
        const Vec3 target = c + (goal - c) * g.weight;
        // A straight limb bends as people's do: knees forward, elbows back.
        const bool leg = limb.goal == AvatarIKGoal::LeftFoot || limb.goal == AvatarIKGoal::RightFoot;
        const TwoBoneIK s = TwoBoneIK::solve(a, b, c, target, Vec3(0.0f, 0.0f, leg ? 1.0f : -1.0f));
        const auto u = static_cast<size_t>(limb.upper), m = static_cast<size_t>(limb.middle),
                   e = static_cast<size_t>(limb.end);
        const Quat upper = s.hipTurn * rotations_[u];
        const Quat middle = s.kneeTurn * rotations_[m];
        const int parent = joints[u].parent;
        const Quat above =
            parent >= 0 ? rotations_[static_cast<size_t>(parent)] : Quat(1.0f, 0.0f, 0.0f, 0.0f);
        pose_[u].rotation = glm::normalize(glm::inverse(above) * upper);
        pose_[m].rotation = glm::normalize(glm::inverse(upper) * middle);
        pose_[e].rotation = glm::normalize(glm::inverse(middle) * rotations_[e]);
        updateGlobals();
    }
}
