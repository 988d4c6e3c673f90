/*
 * Keeps parameters in a vector in the order they were added and searches it from the front. The
 * codec fills such a list from a JSON object and writes it back as one.
 */
#include "engine/render/AnimatorParameters.h"

void AnimatorParameters::addBool(std::string name, bool value) {
    parameters_.push_back({std::move(name), true, value, 0.0f});
}

void AnimatorParameters::addFloat(std::string name, float value) {
    parameters_.push_back({std::move(name), false, false, value});
}

// The pointer leads into the vector, so a later addBool() or addFloat() may leave it dangling. Of
// two parameters with the same name and kind, the first is found.
AnimatorParameters::Parameter* AnimatorParameters::find(std::string_view name, bool isBool) {
    for (Parameter& p : parameters_)
        if (p.name == name && p.isBool == isBool) return &p;
    return nullptr;
}

const AnimatorParameters::Parameter* AnimatorParameters::find(std::string_view name, bool isBool) const {
    for (const Parameter& p : parameters_)
        if (p.name == name && p.isBool == isBool) return &p;
    return nullptr;
}

void Codec<AnimatorParameters>::read(const Json& j, AnimatorParameters& p, ReadContext& ctx) {
    if (!j.is_object()) ctx.expected("an object of parameter name to true, false or a number", j);
    // Filled apart from p and moved in at the end, so a read cut short by an exception leaves p as
    // it was.
    AnimatorParameters out;
    for (const auto& [name, v] : j.items()) {
        auto scope = ctx.key(name);
        // The JSON type decides the kind: true makes a bool, 1 makes a float.
        if (v.is_boolean())
            out.addBool(name, v.get<bool>());
        else if (v.is_number())
            out.addFloat(name, v.get<float>());
        else
            ctx.expected("true, false or a number", v);
    }
    p = std::move(out);
}

Json Codec<AnimatorParameters>::write(const AnimatorParameters& p, WriteContext&) {
    Json out = Json::object();
    for (const auto& q : p.all())
        out[q.name] = q.isBool ? Json(q.boolValue) : jsonNumber(q.floatValue);
    return out;
}
