#pragma once

#include <string>
#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/ui/UiElements.h"

// A list of options with the chosen one (its index in value), drawn as the chosen option in a box.
class Dropdown : public Behaviour {
public:
    std::vector<std::string> options;
    int value = 0;

    static void describe(TypeBuilder<Dropdown>& t) {
        t.field("options", &Dropdown::options).field("value", &Dropdown::value);
    }

    Enrolment* enrolment() const override { return world().service<UiElements>(); }
};
