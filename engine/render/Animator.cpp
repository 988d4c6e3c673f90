/*
 * Sets and reads the animator's parameters, looking each one up by name and kind at every call. A
 * failed lookup goes to missing(), which logs it with the object's path, and a getter then returns
 * false or 0. A float "x" is therefore missing to getBool("x").
 */
#include "engine/render/Animator.h"

#include <string>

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
