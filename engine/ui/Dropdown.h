#pragma once

#include <string>
#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"

// A list of options with the chosen one (its index in value).
class Dropdown : public Behaviour {
public:
    std::vector<std::string> options;
    int value = 0;

    static void describe(TypeBuilder<Dropdown>& t) {
        t.field("options", &Dropdown::options).field("value", &Dropdown::value);
    }
};
