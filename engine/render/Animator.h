#pragma once

#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorGraph.h"
#include "engine/anim/AvatarIKGoal.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/AnimatorParameters.h"

// Drives an object's animation from named parameters (bools and floats). The parameters are the state:
// a scene gives their defaults, components set and read them. Setting or reading a parameter the
// animator does not have (by that name and kind) logs a warning and changes nothing.
//
// With a controller (content/animators/*.json) the animator poses its skeleton each frame in the
// animation phase: its states play and blend their clips by the parameters, then, when the controller
// names limbs, the components on the animator's object get the inverse-kinematics moment (layer 0), in
// which they read and set the limbs' goals; limbs with a goal weight above 0 are then solved toward
// their goals. Skinned meshes on the object or below it draw the pose.
class Animator : public Behaviour {
public:
    AnimatorParameters parameters;
    Ref<AnimatorController> controller;

    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;

    // The IK goals, during the IK moment: a goal's position starts each pass where the animation puts the
    // limb's end (world space) with weight 0. A limb the controller does not name reads as the animator's
    // position and ignores what is set.
    Vec3 getIKPosition(AvatarIKGoal goal) const;
    void setIKPosition(AvatarIKGoal goal, Vec3 position);
    float getIKPositionWeight(AvatarIKGoal goal) const;
    void setIKPositionWeight(AvatarIKGoal goal, float weight);

    // The pose as of this frame's animation phase (empty without a controller).
    const AnimatorGraph& graph() const { return graph_; }
    // The animation phase of a frame of dt seconds, and its IK pass (called by the animators' service).
    void evaluate(float dt);
    void inverseKinematics();

    Enrolment* enrolment() const override;

    static void describe(TypeBuilder<Animator>& t) {
        t.field("parameters", &Animator::parameters).field("controller", &Animator::controller);
    }

private:
    void missing(std::string_view name, const char* kind) const;
    // Binds the controller's inputs to the parameters of those names.
    void bind();

    AnimatorGraph graph_;
    const AnimatorController* bound_ = nullptr;
    std::vector<int> floatSlots_, boolSlots_;  // parameter numbers of the controller's inputs (-1: none)
    std::vector<float> floats_;
    std::vector<unsigned char> bools_;
};
