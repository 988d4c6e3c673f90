#pragma once

#include "engine/core/EnrolledList.h"
#include "engine/core/Enrolment.h"

class Camera;

// The enabled cameras of the live scene in scene order; the main camera is the first one whose object is
// tagged "MainCamera". Installed in every world (headless too), so components and services can find the
// head without searching the scene; the renderer draws the cameras it lists.
class Cameras : public Enrolment {
public:
    void enrol(Component& c) override;
    void leave(Component& c) override;

    Camera* main() const;
    EnrolledList<Camera>& list() { return list_; }

private:
    mutable EnrolledList<Camera> list_;
};
