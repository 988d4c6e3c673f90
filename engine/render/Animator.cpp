#include "engine/render/Animator.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animators.h"

void Animator::setBool(std::string_view name, bool value) {
    if (auto* p = parameters.find(name, true))
        p->boolValue = value;
    else
        missing(name, "bool");
}

bool Animator::getBool(std::string_view name) const {
    if (const auto* p = parameters.find(name, true)) return p->boolValue;
    missing(name, "bool");
    return false;
}

void Animator::setFloat(std::string_view name, float value) {
    if (auto* p = parameters.find(name, false))
        p->floatValue = value;
    else
        missing(name, "float");
}

float Animator::getFloat(std::string_view name) const {
    if (const auto* p = parameters.find(name, false)) return p->floatValue;
    missing(name, "float");
    return 0.0f;
}

void Animator::missing(std::string_view name, const char* kind) const {
    log().warning(gameObject().path() + ": Animator has no " + kind + " parameter '" + std::string(name) +
                  "'");
}

Vec3 Animator::getIKPosition(AvatarIKGoal goal) const {
    return graph_.hasGoal(goal) ? graph_.goalPosition(goal) : transform().position();
}

void Animator::setIKPosition(AvatarIKGoal goal, Vec3 position) {
    if (graph_.hasGoal(goal)) graph_.setGoalPosition(goal, position);
}

float Animator::getIKPositionWeight(AvatarIKGoal goal) const {
    return graph_.hasGoal(goal) ? graph_.goalWeight(goal) : 0.0f;
}

void Animator::setIKPositionWeight(AvatarIKGoal goal, float weight) {
    if (graph_.hasGoal(goal)) graph_.setGoalWeight(goal, weight);
}

Enrolment* Animator::enrolment() const {
    return world().service<Animators>();
}

void Animator::bind() {
    const AnimatorController* c = controller.get();
    bound_ = c;
    graph_.bind(c);
    floatSlots_.clear();
    boolSlots_.clear();
    if (!c) return;
    auto slot = [&](const std::string& name, bool isBool) {
        const auto& all = parameters.all();
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].name == name && all[i].isBool == isBool) return static_cast<int>(i);
        log().warning(gameObject().path() + ": Animator has no " + (isBool ? "bool" : "float") +
                      " parameter '" + name + "' that its controller reads");
        return -1;
    };
    for (const auto& name : c->floatInputs)
        floatSlots_.push_back(slot(name, false));
    for (const auto& name : c->boolInputs)
        boolSlots_.push_back(slot(name, true));
    floats_.assign(floatSlots_.size(), 0.0f);
    bools_.assign(boolSlots_.size(), 0);
}

void Animator::evaluate(float dt) {
    if (controller.get() != bound_) bind();
    if (!bound_) return;
    const auto& all = parameters.all();
    for (size_t i = 0; i < floatSlots_.size(); ++i) {
        const int s = floatSlots_[i];
        floats_[i] =
            s >= 0 && static_cast<size_t>(s) < all.size() ? all[static_cast<size_t>(s)].floatValue : 0.0f;
    }
    for (size_t i = 0; i < boolSlots_.size(); ++i) {
        const int s = boolSlots_[i];
        bools_[i] = s >= 0 && static_cast<size_t>(s) < all.size() && all[static_cast<size_t>(s)].boolValue;
    }
    graph_.evaluate(dt, floats_, bools_);
}

void Animator::inverseKinematics() {
    if (!bound_ || bound_ != controller.get() || bound_->limbs.empty()) return;
    graph_.beginIK(transform().localToWorldMatrix());
    gameObject().sendAnimatorIK(0);
    // A component may have destroyed or swapped the controller in the moment.
    if (bound_ == controller.get()) graph_.solveIK();
}
