/*
 * Holds the codec parts that need no template: shortening floats, reading layers and layer masks,
 * and reading and writing the listener lists behind every Event codec. The readers check the JSON
 * shape first and throw through the context, and they assign their result last, so a failed read
 * leaves the caller's value as it was.
 */
#include "engine/assets/Codec.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/World.h"

double shortestDouble(float v) {
    // Infinity and NaN have no shortest decimal form to look for, so they are only widened.
    if (!std::isfinite(v)) return static_cast<double>(v);
    char buf[32];
    // One byte is held back because to_chars writes no terminator and strtod below needs one.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, v);
    if (ec != std::errc()) return static_cast<double>(v);
    *end = '\0';
    return std::strtod(buf, nullptr);
}

int readLayer(const Json& j, ReadContext& ctx) {
    // Stays -1 when the number is not a whole int, so that case ends in the same range check as a
    // number that is too large.
    int layer = -1;
    if (j.is_number())
        layer = wholeNumber<int>(j).value_or(-1);
    else if (j.is_string())
        layer = ctx.registry.world().project().layerFromName(j.get<std::string>());
    else
        ctx.expected("a layer name or number", j);
    if (layer < 0 || layer >= ProjectSettings::kLayerCount)
        ctx.fail("no layer " + describeJson(j) + " in content/project.json");
    return layer;
}

void Codec<LayerMask>::read(const Json& j, LayerMask& m, ReadContext& ctx) {
    // A bare number is the mask itself, so 5 selects layers 0 and 2, while the list [5] selects
    // layer 5.
    if (j.is_number()) {
        std::optional<std::uint32_t> bits = wholeNumber<std::uint32_t>(j);
        if (!bits) ctx.expected("a layer mask, " + wholeNumberRange<std::uint32_t>(), j);
        m.bits = *bits;
        return;
    }
    if (!j.is_array()) ctx.expected("a list of layer names", j);
    LayerMask out;
    for (size_t i = 0; i < j.size(); ++i) {
        auto scope = ctx.index(i);
        // Or-ing makes order and duplicates irrelevant: layers 1, 3 and 1 again give 2 | 8 = 10.
        out.bits |= 1u << readLayer(j[i], ctx);
    }
    m = out;
}

Json Codec<LayerMask>::write(const LayerMask& m, WriteContext& ctx) {
    Json a = Json::array();
    const ProjectSettings& project = ctx.registry.world().project();
    for (int i = 0; i < ProjectSettings::kLayerCount; ++i)
        if (m.contains(i)) {
            const std::string& name = project.layerName(i);
            // A layer without a name is written by its number, which readLayer also takes.
            if (name.empty())
                a.push_back(i);
            else
                a.push_back(name);
        }
    return a;
}

namespace codec_detail {

void readListeners(const Json& j, std::vector<EventListener>& listeners, ReadContext& ctx) {
    if (!j.is_array()) ctx.expected("a list of listeners [{\"target\": ..., \"method\": ...}]", j);
    if (!ctx.refs) ctx.fail("references cannot be resolved here");
    std::vector<EventListener> out;
    for (size_t i = 0; i < j.size(); ++i) {
        auto scope = ctx.index(i);
        const Json& e = j[i];
        if (!e.is_object() || !e.contains("target") || !e.contains("method") || !e["method"].is_string())
            ctx.expected("{\"target\": {\"ref\": ...}, \"method\": name}", e);
        std::string method = e["method"].get<std::string>();
        // Without a component type the listener is the first component of the object with that method.
        const TypeRegistry& registry = ctx.registry;
        bool named = e["target"].is_object() && e["target"].contains("component");
        // The test holds references to the locals of this iteration, so the query must not outlive
        // it. When the spec names a component, the test takes any component and leaves a missing
        // method to the check below, which can then name the component's type.
        RefQuery q{false,
                   [&registry, &method, named](Object* o) {
                       auto* c = dynamic_cast<Component*>(o);
                       if (!c) return false;
                       if (named) return true;
                       const TypeInfo* t = registry.typeOf(*c);
                       return t && t->method(method);
                   },
                   "with method '" + method + "'"};
        Component* target = nullptr;
        {
            // This scope closes before the method check, so a missing method is reported at
            // [0].method and not at [0].target.method.
            auto t = ctx.key("target");
            target = dynamic_cast<Component*>(ctx.refs->resolve(e["target"], q, ctx));
        }
        // A null target skips the method check and is kept as a listener with an empty reference
        // and its method name.
        if (target) {
            const TypeInfo* type = ctx.registry.typeOf(*target);
            if (!type || !type->method(method)) {
                auto m = ctx.key("method");
                ctx.fail("no method '" + method + "' on " +
                         (type ? type->name : std::string("that component")));
            }
        }
        out.push_back({Ref<Component>(target), method});
    }
    listeners = std::move(out);
}

Json writeListeners(const std::vector<EventListener>& listeners, WriteContext& ctx) {
    Json a = Json::array();
    for (const auto& l : listeners) {
        // Without a target or a reference writer the entry is still written, with null as its
        // target.
        Json target = l.target && ctx.refs ? ctx.refs->write(l.target.get()) : Json(nullptr);
        a.push_back(Json{{"target", target}, {"method", l.method}});
    }
    return a;
}

}  // namespace codec_detail
