#include "engine/assets/SceneLoader.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/assets/AssetStore.h"
#include "engine/assets/Codec.h"
#include "engine/assets/ContentPaths.h"
#include "engine/assets/JsonLimits.h"
#include "engine/assets/JsonNumbers.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/World.h"

Json parseJsonText(const std::string& text, const std::string& fileName) {
    // The limits come first because deep nesting has to be refused before a document is built from
    // it.
    checkJsonLimits(text, fileName);
    // parse_error derives from Json::exception, so its handler has to stay first to keep the line
    // and column.
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        // nlohmann's text: "[json.exception.parse_error.101] parse error at line 1, column 25: syntax error
        // while parsing value - unexpected '}'; ..."; keep only the part after the last " - ".
        std::string what = e.what();
        size_t dash = what.rfind(" - ");
        if (dash != std::string::npos) what = what.substr(dash + 3);
        // e.byte counts from 1 the byte where the parser stopped.
        throw LoadError(jsonTextPosition(text, e.byte > 0 ? e.byte - 1 : 0, fileName) +
                        ": syntax error: " + what);
    } catch (const Json::exception& e) {
        // Anything else the parser refuses; its text without the library's "[json.exception...] " tag.
        std::string what = e.what();
        if (size_t tag = what.find("] "); what.starts_with("[json.") && tag != std::string::npos)
            what = what.substr(tag + 2);
        throw LoadError(fileName + ": " + what);
    }
}

Json readJsonFile(const std::string& path, const std::string& shownName) {
    std::error_code ec;
    // With ec passed, a missing path or a directory gives false here instead of throwing a
    // filesystem error.
    if (!std::filesystem::is_regular_file(path, ec)) throw LoadError(shownName + ": not a regular file");
    if (std::filesystem::file_size(path, ec) > kMaxJsonBytes || ec)
        throw LoadError(shownName + ": larger than " + std::to_string(kMaxJsonBytes >> 20) + " MiB");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LoadError(shownName + ": cannot be read");
    std::stringstream s;
    s << in.rdbuf();
    return parseJsonText(s.str(), shownName);
}

namespace {

void requireKeys(const Json& j, std::initializer_list<const char*> allowed, ReadContext& ctx) {
    for (const auto& [key, v] : j.items()) {
        bool ok = false;
        for (const char* a : allowed)
            ok = ok || key == a;
        if (!ok) {
            // The scope is opened only for the bad key, so that the error path ends in it.
            auto scope = ctx.key(key);
            ctx.fail("unknown key");
        }
    }
}

// Resolves {"ref": id, "component": Type, "index": n} against the ids of the file.
class FileRefs : public RefResolver {
public:
    // Both arguments are kept by reference and must outlive the resolver.
    FileRefs(const TypeRegistry& registry, std::map<std::string, SceneObject*>& ids)
        : registry_(registry), ids_(ids) {}

    Object* resolve(const Json& spec, const RefQuery& query, ReadContext& ctx) override {
        if (spec.is_null()) return nullptr;
        if (!spec.is_object() || !spec.contains("ref") || !spec["ref"].is_string())
            ctx.expected("a reference {\"ref\": id}", spec);
        for (const auto& [key, v] : spec.items())
            if (key != "ref" && key != "component" && key != "index")
                ctx.fail("unknown key '" + key + "' in reference");
        std::string id = spec["ref"].get<std::string>();
        auto it = ids_.find(id);
        if (it == ids_.end()) ctx.fail("dangling reference: no object with id '" + id + "'");
        SceneObject* obj = it->second;
        if (query.wantsObject) {
            if (spec.contains("component")) ctx.fail("a reference to an object takes no component");
            return obj;
        }
        std::string wanted = query.typeName;
        const TypeInfo* named = nullptr;
        if (spec.contains("component")) {
            if (!spec["component"].is_string()) ctx.expected("a component type name", spec["component"]);
            wanted = spec["component"].get<std::string>();
            named = registry_.find(wanted);
            if (!named) ctx.fail("unknown component type '" + wanted + "' in reference");
        }
        int index = 0;
        if (spec.contains("index")) {
            std::optional<int> n = wholeNumber<int>(spec["index"]);
            if (!n || *n < 0) ctx.expected("a component index (0, 1, ...)", spec["index"]);
            index = *n;
        }
        const int wantedIndex = index;
        // index counts only the components that pass both filters. On an object with BoxCollider,
        // Light, BoxCollider, a reference with component BoxCollider and index 1 counts past the
        // first, ignores the second and returns the third. Without an index the first match wins.
        for (const auto& c : obj->components()) {
            if (!query.accepts(c.get())) continue;
            if (named && (!named->fromObject || !named->fromObject(c.get()))) continue;
            if (index-- == 0) return c.get();
        }
        ctx.fail("object '" + id + "' has no component " + wanted +
                 (spec.contains("index") ? " at index " + std::to_string(wantedIndex) : ""));
    }

private:
    const TypeRegistry& registry_;
    std::map<std::string, SceneObject*>& ids_;
};

// An object entry's place in its list for messages, with its name when it has one:
// objects[3] "Companion".children[0] "Body". Long names are cut.
ReadContext::Scope objectPlace(ReadContext& ctx, const Json& list, size_t i) {
    std::string part = "[" + std::to_string(i) + "]";
    const Json& entry = list[i];
    if (entry.is_object() && entry.contains("name") && entry["name"].is_string()) {
        std::string name = entry["name"].get<std::string>();
        constexpr size_t kShown = 64;
        if (name.size() > kShown) {
            name.resize(kShown);
            // Not in the middle of a UTF-8 sequence.
            while (!name.empty() && (static_cast<unsigned char>(name.back()) & 0xC0) == 0x80)
                name.pop_back();
            if (!name.empty() && (static_cast<unsigned char>(name.back()) & 0x80)) name.pop_back();
            name += "...";
        }
        part += " " + Json(name).dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    return ReadContext::Scope(ctx, part);
}

// A component whose fields are still to be read. json points into the document passed to loadJson,
// so that document must stay alive and unchanged until the second pass is over.
struct PendingComponent {
    Component* component;
    const TypeInfo* type;
    const Json* json;
};

class Builder {
public:
    Builder(Scene& scene, ReadContext& ctx, const TypeRegistry& registry)
        : scene_(scene), ctx_(ctx), registry_(registry) {}

    SceneObject* object(const Json& j, Transform* parent) {
        if (!j.is_object()) ctx_.expected("an object", j);
        requireKeys(j,
                    {"id", "name", "active", "tag", "layer", "position", "rotation", "scale", "components",
                     "children"},
                    ctx_);
        std::string name = "Object";
        read(j, "name", name);
        SceneObject* obj = scene_.createDormant(name, parent);
        std::string id;
        if (read(j, "id", id)) {
            auto s = ctx_.key("id");
            if (!ids.emplace(id, obj).second) ctx_.fail("id '" + id + "' is used twice");
        }
        bool active = true;
        if (read(j, "active", active)) obj->setActive(active);
        std::string tag;
        if (read(j, "tag", tag)) obj->setTag(tag);
        if (j.contains("layer")) {
            auto s = ctx_.key("layer");
            obj->setLayer(readLayer(j["layer"], ctx_));
        }
        Transform& t = obj->transform();
        Vec3 position, scale;
        Quat rotation;
        if (read(j, "position", position)) t.setLocalPosition(position);
        if (read(j, "rotation", rotation)) t.setLocalRotation(rotation);
        if (read(j, "scale", scale)) t.setLocalScale(scale);
        if (j.contains("components")) {
            auto s = ctx_.key("components");
            const Json& list = j["components"];
            if (!list.is_array()) ctx_.expected("an array of components", list);
            for (size_t i = 0; i < list.size(); ++i) {
                auto si = ctx_.index(i);
                component(*obj, list[i]);
            }
        }
        if (j.contains("children")) {
            auto s = ctx_.key("children");
            const Json& list = j["children"];
            if (!list.is_array()) ctx_.expected("an array of objects", list);
            for (size_t i = 0; i < list.size(); ++i) {
                auto si = objectPlace(ctx_, list, i);
                object(list[i], &t);
            }
        }
        return obj;
    }

    // Reads an optional key of an object entry; false when it is absent.
    template <class T>
    bool read(const Json& j, const char* key, T& out) {
        if (!j.contains(key)) return false;
        auto s = ctx_.key(key);
        Codec<T>::read(j[key], out, ctx_);
        return true;
    }

    void component(SceneObject& obj, const Json& j) {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
            ctx_.expected("a component {\"type\": name, ...fields}", j);
        std::string type = j["type"].get<std::string>();
        const TypeInfo* info = registry_.find(type);
        // Transform is registered as a component type without a create function, so it would
        // otherwise fail further down with a less helpful message.
        if (type == "Transform")
            ctx_.fail("every object has its transform: use position, rotation and scale");
        if (!info || info->kind != TypeKind::Component) ctx_.fail("unknown component type '" + type + "'");
        if (!info->create) ctx_.fail("component type '" + type + "' cannot be placed in a scene");
        std::unique_ptr<Component> c = info->create();
        c->setTypeName(info->name);
        Component* raw = obj.addComponent(std::move(c));
        pending.push_back({raw, info, &j});
        // Field names are checked now although the values are read later, so the second pass can
        // use field(key) without a null test.
        for (const auto& [key, v] : j.items()) {
            if (key == "type") continue;
            if (!info->field(key)) {
                auto s = ctx_.key(key);
                ctx_.fail("unknown field of " + type);
            }
        }
        // The path down to this component, such as that of objects[0].components[1], is saved
        // because ctx_ has left it by the time the fields are read.
        pendingWhere.push_back(ctx_.pathParts());
    }

    std::map<std::string, SceneObject*> ids;
    std::vector<PendingComponent> pending;
    std::vector<std::vector<std::string>> pendingWhere;

private:
    Scene& scene_;
    ReadContext& ctx_;
    const TypeRegistry& registry_;
};

}  // namespace

std::unique_ptr<Scene> SceneLoader::loadFile(const std::string& contentPath, bool wake) {
    ContentPaths* paths = world_.service<ContentPaths>();
    if (!paths) throw LoadError(contentPath + ": no content folder installed");
    std::string file = paths->existing(contentPath).string();
    // The parsed document is a temporary that lives until loadJson returns, long enough for the
    // pending pointers into it.
    return loadJson(readJsonFile(file, contentPath), contentPath, wake);
}

std::unique_ptr<Scene> SceneLoader::loadText(const std::string& text, const std::string& fileName) {
    return loadJson(parseJsonText(text, fileName), fileName);
}

std::unique_ptr<Scene> SceneLoader::loadJson(const Json& doc, const std::string& fileName, bool wake) {
    TypeRegistry* registry = world_.service<TypeRegistry>();
    if (!registry) throw LoadError(fileName + ": no type registry installed");
    std::string name = fileName;
    if (size_t slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
    if (name.size() > 5 && name.ends_with(".json")) name.resize(name.size() - 5);
    auto scene = std::make_unique<Scene>(world_, name);

    std::map<std::string, SceneObject*> ids;
    FileRefs refs(*registry, ids);
    ReadContext ctx(*registry, fileName, &refs, world_.service<AssetStore>());
    if (!doc.is_object()) ctx.expected("a scene object {\"objects\": [...]}", doc);
    requireKeys(doc, {"settings", "objects", "templates"}, ctx);

    Builder build(*scene, ctx, *registry);
    std::vector<SceneObject*> roots, templates;
    for (const char* section : {"objects", "templates"}) {
        if (!doc.contains(section)) continue;
        auto s = ctx.key(section);
        const Json& list = doc[section];
        if (!list.is_array()) ctx.expected("an array of objects", list);
        for (size_t i = 0; i < list.size(); ++i) {
            auto si = objectPlace(ctx, list, i);
            SceneObject* obj = build.object(list[i], nullptr);
            (std::string(section) == "objects" ? roots : templates).push_back(obj);
        }
    }
    ids = build.ids;

    // Fields go in once every object exists, so references may point anywhere in the file.
    for (size_t i = 0; i < build.pending.size(); ++i) {
        const PendingComponent& p = build.pending[i];
        ReadContext fieldCtx(*registry, fileName, &refs, world_.service<AssetStore>());
        fieldCtx.setPathParts(build.pendingWhere[i]);
        void* target = p.type->fromObject(p.component);
        for (const auto& [key, v] : p.json->items()) {
            if (key == "type") continue;
            auto s = fieldCtx.key(key);
            p.type->field(key)->read(target, v, fieldCtx);
        }
        for (const FieldCheck& check : p.type->checks) {
            std::string problem = check.problem(target);
            if (problem.empty()) continue;
            auto s = fieldCtx.key(check.field);
            fieldCtx.fail(p.type->name + " on '" + p.component->gameObject().path() + "': " + check.field +
                          " " + problem);
        }
    }
    if (doc.contains("settings")) {
        auto s = ctx.key("settings");
        Codec<SceneSettings>::read(doc["settings"], scene->settings, ctx);
    }
    for (SceneObject* t : templates)
        scene->addTemplate(*t);
    for (SceneObject* r : roots) {
        if (wake)
            scene->makeLive(*r);
        else
            scene->holdRoot(*r);
    }
    return scene;
}
