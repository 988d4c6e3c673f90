/*
 * Dumps a scene as indented text: one line for each object, then its components with their field
 * values, then its children, and the scene's templates at the end. inspectScene starts
 * describeObject on the roots and the templates, and describeObject calls itself down the
 * transform tree. Field values go through the registered write functions, with a PathRefWriter
 * turning references into paths a reader can follow.
 */
#include "engine/assets/SceneInspector.h"

#include "engine/assets/Asset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Format.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

Json PathRefWriter::write(Object* target) {
    // The kinds are tried in turn by cast; a target that is none of them is written as null, the
    // same as an empty reference.
    if (!target) return nullptr;
    if (auto* asset = dynamic_cast<Asset*>(target))
        return asset->path.empty() ? Json("(made at run time)") : Json(asset->path);
    if (auto* obj = dynamic_cast<SceneObject*>(target)) return Json{{"ref", obj->path()}};
    if (auto* c = dynamic_cast<Component*>(target)) {
        const TypeInfo* t = registry_.typeOf(*c);
        return Json{{"ref", c->gameObject().path()}, {"component", t ? t->name : std::string("?")}};
    }
    return nullptr;
}

namespace {
void describeObject(const SceneObject& obj, const TypeRegistry& registry, int depth, std::string& out) {
    // Two spaces for each level: inspectScene starts at depth 1, so roots sit 2 in and their
    // children 4.
    std::string indent(static_cast<size_t>(depth) * 2, ' ');
    const Transform& t = obj.transform();
    const std::string& layerName = obj.scene().world().project().layerName(obj.layer());
    out += indent + obj.name() + (obj.activeSelf() ? "" : " (inactive)") + "  tag " + obj.tag() + ", layer " +
           (layerName.empty() ? std::to_string(obj.layer()) : layerName) + ", position " +
           formatVector(t.localPosition()) + ", rotation " + formatVector(t.localEulerAngles()) + ", scale " +
           formatVector(t.localScale()) + "\n";
    PathRefWriter refs(registry);
    WriteContext ctx{registry, &refs};
    for (const auto& c : obj.components()) {
        // The transform's values are already in the object's own line above.
        if (dynamic_cast<const Transform*>(c.get())) continue;
        const TypeInfo* type = registry.typeOf(*c);
        out += indent + "  [" + (type ? type->name : std::string("unregistered component")) + "]\n";
        if (!type) continue;
        // fromObject takes a plain Object*, so the const is cast off; the result is only passed on
        // to write, which takes it as const again.
        const void* p = type->fromObject(const_cast<Component*>(c.get()));
        for (const FieldInfo& f : type->fields)
            out += indent + "    " + f.name + " = " + f.write(p, ctx).dump() + "\n";
    }
    for (const Transform* child : t.children())
        describeObject(child->gameObject(), registry, depth + 1, out);
}
}  // namespace

std::string inspectScene(const Scene& scene, const TypeRegistry& registry) {
    std::string out = "scene " + scene.name() + "\n";
    for (const SceneObject* root : scene.rootObjects())
        describeObject(*root, registry, 1, out);
    if (!scene.templates().empty()) {
        out += "templates\n";
        for (const SceneObject* t : scene.templates())
            describeObject(*t, registry, 1, out);
    }
    return out;
}
