/*
 * Turns a parsed project document into a ProjectSettings value, one top-level key at a time in
 * file order. Values are checked before they are stored, and the ReadContext follows the keys and
 * indices on the way down so that an error names the exact place. Unknown keys are errors, while
 * absent keys leave the defaults of ProjectSettings. Nothing is handed out before the whole
 * document has been read.
 */
#include "engine/assets/ProjectLoader.h"

#include "engine/assets/CodecContext.h"
#include "engine/assets/LoadError.h"

namespace {
std::string text(const Json& j, ReadContext& ctx) {
    if (!j.is_string()) ctx.expected("a string", j);
    return j.get<std::string>();
}

std::vector<std::string> texts(const Json& j, ReadContext& ctx) {
    if (!j.is_array()) ctx.expected("an array of strings", j);
    std::vector<std::string> out;
    for (size_t i = 0; i < j.size(); ++i) {
        auto s = ctx.index(i);
        out.push_back(text(j[i], ctx));
    }
    return out;
}
}  // namespace

ProjectSettings readProjectSettings(const Json& doc, const std::string& fileName,
                                    const TypeRegistry& registry) {
    ProjectSettings p;
    ReadContext ctx(registry, fileName, nullptr, nullptr);
    if (!doc.is_object()) ctx.expected("an object", doc);
    for (const auto& [key, v] : doc.items()) {
        // The named scope object keeps the key in the error path until this pass of the loop ends.
        auto s = ctx.key(key);
        if (key == "scenes") {
            p.scenes = texts(v, ctx);
        } else if (key == "layers") {
            if (!v.is_object()) ctx.expected("an object of layer number to name", v);
            for (const auto& [number, name] : v.items()) {
                auto sl = ctx.key(number);
                int layer = -1;
                try {
                    size_t used = 0;
                    layer = std::stoi(number, &used);
                    // stoi stops at the first character it cannot use, so "3x" gives 3 with used
                    // at 1 of 2 and is turned back to -1. Text with no number throws and also
                    // leaves -1, so one range test covers both.
                    if (used != number.size()) layer = -1;
                } catch (const std::exception&) {
                }
                if (layer < 0 || layer >= ProjectSettings::kLayerCount) ctx.fail("a layer number is 0 to 31");
                p.layers[static_cast<size_t>(layer)] = text(name, ctx);
            }
        } else if (key == "tags") {
            // A repeated tag is dropped without an error.
            for (const std::string& t : texts(v, ctx))
                if (!p.hasTag(t)) p.tags.push_back(t);
        } else if (key == "fixedTimestep") {
            if (!v.is_number() || v.get<double>() <= 0.0) ctx.expected("a positive number of seconds", v);
            p.fixedTimestep = v.get<float>();
        } else if (key == "layerCollisions") {
            if (!v.is_array()) ctx.expected("an array of layer pairs", v);
            for (size_t i = 0; i < v.size(); ++i) {
                auto si = ctx.index(i);
                const Json& pair = v[i];
                if (!pair.is_array() || pair.size() != 2) ctx.expected("a pair of layers", pair);
                int ab[2];
                for (int k = 0; k < 2; ++k) {
                    const Json& l = pair[static_cast<size_t>(k)];
                    // Names are looked up in the settings read so far, so a name from "layers" is
                    // known here only when that key comes earlier in the file.
                    ab[k] = l.is_number_integer() ? l.get<int>()
                            : l.is_string()       ? p.layerFromName(l.get<std::string>())
                                                  : -1;
                    if (ab[k] < 0 || ab[k] >= ProjectSettings::kLayerCount)
                        ctx.fail("unknown layer " + describeJson(l));
                }
                p.layerCollisions.emplace_back(ab[0], ab[1]);
            }
        } else if (key == "display") {
            if (!v.is_object()) ctx.expected("an object {\"loaders\": [...]}", v);
            // The key's presence alone sets the flag, even when its object is empty.
            p.hasDisplayManager = true;
            for (const auto& [dk, dv] : v.items()) {
                auto sd = ctx.key(dk);
                if (dk != "loaders") ctx.fail("unknown key");
                p.displayLoaders = texts(dv, ctx);
            }
        } else {
            ctx.fail("unknown key");
        }
    }
    return p;
}
