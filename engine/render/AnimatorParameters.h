#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Codec.h"

// An animator's parameters: each a bool or a float, by name, in the order the scene lists them. A scene
// writes them as an object of name to default, { "show": false, "x": 0.5 }.
class AnimatorParameters {
public:
    struct Parameter {
        std::string name;
        bool isBool = false;
        bool boolValue = false;
        float floatValue = 0.0f;
    };

    void addBool(std::string name, bool value);
    void addFloat(std::string name, float value);
    // The parameter of that name and kind, or nullptr.
    Parameter* find(std::string_view name, bool isBool);
    const Parameter* find(std::string_view name, bool isBool) const;
    const std::vector<Parameter>& all() const { return parameters_; }

private:
    std::vector<Parameter> parameters_;
};

template <>
struct Codec<AnimatorParameters> {
    static void read(const Json& j, AnimatorParameters& p, ReadContext& ctx);
    static Json write(const AnimatorParameters& p, WriteContext& ctx);
    static std::string typeName(const TypeRegistry&) { return "AnimatorParameters"; }
};
