#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AvatarIKGoal.h"
#include "engine/anim/JointPose.h"

// One animator's playback of its controller: the state playing (and the one it fades into), their
// times, the blended pose of the skeleton and its root-relative matrices; then the IK goals of its limbs
// and their solve. bind() sizes everything once, so frames allocate nothing.
class AnimatorGraph {
public:
    void bind(const AnimatorController* controller);
    const AnimatorController* controller() const { return controller_; }

    // One frame of dt seconds with the parameters' current values (in the order of the controller's
    // floatInputs and boolInputs): a transition whose conditions hold starts, times advance, the states'
    // motions are sampled and blended, and the matrices are worked out.
    void evaluate(float dt, std::span<const float> floats, std::span<const unsigned char> bools);

    int state() const { return current_.state; }
    int nextState() const { return fading_ ? next_.state : -1; }
    float phase() const { return current_.phase; }  // the current state's time as a fraction of its cycle
    std::span<const JointPose> pose() const { return pose_; }
    std::span<JointPose> pose() { return pose_; }
    // Root-relative matrices of the joints, as of the last evaluate or IK solve.
    const std::vector<Mat4>& globals() const { return globals_; }
    void updateGlobals();

    // IK pass, with the animator's object-to-world matrix: each limb's goal starts where the animation puts
    // the limb's end, with weight 0. Goals are in world space.
    void beginIK(const Mat4& objectToWorld);
    bool hasGoal(AvatarIKGoal goal) const { return goals_[index(goal)].limb >= 0; }
    Vec3 goalPosition(AvatarIKGoal goal) const { return goals_[index(goal)].position; }
    void setGoalPosition(AvatarIKGoal goal, Vec3 p) { goals_[index(goal)].position = p; }
    float goalWeight(AvatarIKGoal goal) const { return goals_[index(goal)].weight; }
    void setGoalWeight(AvatarIKGoal goal, float w);
    // Moves each limb with a goal weight above 0 toward its goal (by the weight), its end keeping its
    // animated rotation.
    void solveIK();

private:
    struct Playing {
        int state = -1;
        float phase = 0.0f;
    };
    struct Goal {
        int limb = -1;
        Vec3 position{0.0f};
        float weight = 0.0f;
    };
    static size_t index(AvatarIKGoal g) { return static_cast<size_t>(g); }
    // The weights of the state's motions now, into weights_ (one per motion).
    void motionWeights(int state, std::span<const float> floats);
    void advance(Playing& p, float dt, std::span<const float> floats);
    void accumulate(const Playing& p, float stateWeight, std::span<const float> floats);
    Vec3 position(int joint) const { return Vec3(globals_[static_cast<size_t>(joint)][3]); }

    const AnimatorController* controller_ = nullptr;
    Playing current_, next_;
    bool fading_ = false;
    float fade_ = 0.0f, fadeDuration_ = 0.0f;
    std::vector<JointPose> pose_, sample_;
    std::vector<Vec3> sumPosition_, sumScale_;
    std::vector<Vec4> sumRotation_;
    std::vector<float> weights_;
    std::vector<std::vector<Vec2>> points_;  // each state's motion points
    std::vector<Mat4> globals_;
    std::vector<Quat> rotations_;  // root-relative rotations of the joints
    std::array<Goal, 4> goals_{};
    Mat4 toWorld_{1.0f}, toModel_{1.0f};
};
