#pragma once

#include <string>
#include <string_view>
#include <variant>

class Component;
class SceneObject;
class Transform;

// The one argument a bound event or an addressed message carries.
using MethodArg = std::variant<std::monostate, bool, int, float, std::string>;

// What the engine needs of the type registry: calling registered methods by name and copying objects.
class Reflection {
public:
    virtual ~Reflection() = default;
    virtual bool hasMethod(const Component& target, std::string_view method) const = 0;
    // False when the component's type has no such method or the argument does not fit.
    virtual bool callMethod(Component& target, std::string_view method, const MethodArg& arg) = 0;
    // A live deep copy of original (children and components, references inside the copy remapped).
    virtual SceneObject* instantiate(const SceneObject& original, Transform* parent) = 0;
};
