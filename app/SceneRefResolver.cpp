/*
 * Looks up a {"ref": path} value in the live scene and returns the object itself or one of its
 * components; null gives a null pointer. The code relies on ctx.expected() and ctx.fail() not
 * returning.
 */
#include "app/SceneRefResolver.h"

#include "engine/core/Scene.h"

Object* SceneRefResolver::resolve(const Json& spec, const RefQuery& query, ReadContext& ctx) {
    if (spec.is_null()) return nullptr;
    if (!spec.is_object() || !spec.contains("ref") || !spec["ref"].is_string())
        ctx.expected("a reference {\"ref\": object path}", spec);
    SceneObject* obj = scene_.find(spec["ref"].get<std::string>());
    if (!obj) ctx.fail("no object '" + spec["ref"].get<std::string>() + "' in the scene");
    if (query.wantsObject) return obj;
    // With several matching components, the first in the object's list is taken.
    for (const auto& c : obj->components())
        if (query.accepts(c.get())) return c.get();
    ctx.fail("object '" + obj->path() + "' has no component " + query.typeName);
}
