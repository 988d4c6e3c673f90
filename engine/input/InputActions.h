#pragma once

#include <string_view>

#include "engine/core/EnrolledList.h"
#include "engine/core/Enrolment.h"

class InputAction;

// The enabled input actions of the live scene, in scene order, found by name (sessions drive them so).
class InputActions : public Enrolment {
public:
    void enrol(Component& c) override;
    void leave(Component& c) override;
    // The first enabled action of that name, or nullptr.
    InputAction* find(std::string_view name);

private:
    EnrolledList<InputAction> list_;
};
