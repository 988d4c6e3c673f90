#pragma once

#include "engine/core/EnrolledList.h"
#include "engine/core/Enrolment.h"

class Behaviour;

// The enabled on-screen elements of the live scene (texts, images, sliders, dropdowns) in scene order,
// for the renderer to draw. Installed in every world, headless too.
class UiElements : public Enrolment {
public:
    void enrol(Component& c) override;
    void leave(Component& c) override;

    EnrolledList<Behaviour>& list() { return list_; }

private:
    EnrolledList<Behaviour> list_;
};
