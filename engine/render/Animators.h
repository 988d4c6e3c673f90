#pragma once

#include "engine/core/EnrolledList.h"
#include "engine/core/Enrolment.h"

class Animator;
class World;

// The enabled animators of the live scene in scene order. In the animation phase of each frame every
// animator evaluates its controller, then each runs its inverse-kinematics pass.
class Animators : public Enrolment {
public:
    explicit Animators(World& world);

    void enrol(Component& c) override;
    void leave(Component& c) override;
    EnrolledList<Animator>& list() { return list_; }

private:
    EnrolledList<Animator> list_;
};
