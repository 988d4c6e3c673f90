/*
 * Keeps the types, statics and static methods registered for a run, and uses their descriptions to
 * call methods by name and copy scene objects. A list owns the type entries, and two maps point to
 * them by name and by C++ type. Calls and copies both look up an object's runtime type and work
 * through the functions stored in its entry. A copy builds the whole new tree before filling in
 * field values, so that references inside it can be turned to the new objects.
 */
#include "engine/assets/TypeRegistry.h"

#include <map>
#include <stdexcept>
#include <variant>

#include "engine/assets/AssetStore.h"
#include "engine/assets/LoadError.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view n) const {
    for (const auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

TypeRegistry::TypeRegistry(World& world) : world_(world) {
    world_.setReflection(this);
}

TypeRegistry::~TypeRegistry() {
    // Another registry may have been installed since; its pointer must stay in place.
    if (world_.reflection() == this) world_.setReflection(nullptr);
}

// Throws before storing anything when the name is taken. The returned reference stays valid as
// more types are added, because each entry has its own heap allocation.
TypeInfo& TypeRegistry::add(std::unique_ptr<TypeInfo> info) {
    if (byName_.count(info->name)) throw std::logic_error("type registered twice: " + info->name);
    TypeInfo* raw = info.get();
    byName_[raw->name] = raw;
    // emplace keeps an existing entry, so a C++ type registered under two names is found by either
    // name, but a lookup by type gives the first.
    byType_.emplace(raw->type, raw);
    types_.push_back(std::move(info));
    return *raw;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// Matches the exact runtime type: an object of an unregistered subclass gives nullptr even when
// its base class is registered.
const TypeInfo* TypeRegistry::typeOf(const Object& object) const {
    return find(std::type_index(typeid(object)));
}

std::string TypeRegistry::nameOf(std::type_index type, std::string_view fallback) const {
    const TypeInfo* t = find(type);
    return t ? t->name : std::string(fallback);
}

void TypeRegistry::addStatic(StaticInfo info, std::function<void()> reset, std::function<void()> dispose) {
    statics_.push_back(std::move(info));
    world_.addRunStatic(std::move(reset), std::move(dispose));
}

// The result points into the vector itself, so a later addStatic may leave it dangling.
const StaticInfo* TypeRegistry::findStatic(std::string_view name) const {
    for (const auto& s : statics_)
        if (s.name == name) return &s;
    return nullptr;
}

void TypeRegistry::addStaticMethod(StaticMethodInfo info) {
    if (findStaticMethod(info.name)) throw std::logic_error("static method registered twice: " + info.name);
    staticMethods_.push_back(std::move(info));
}

const StaticMethodInfo* TypeRegistry::findStaticMethod(std::string_view name) const {
    for (const auto& m : staticMethods_)
        if (m.name == name) return &m;
    return nullptr;
}

bool methodArgFits(std::string_view argType, const MethodArg& arg) {
    if (argType.empty()) return std::holds_alternative<std::monostate>(arg);
    if (argType == "bool") return std::holds_alternative<bool>(arg);
    if (argType == "int") return std::holds_alternative<int>(arg);
    if (argType == "float") return std::holds_alternative<float>(arg) || std::holds_alternative<int>(arg);
    if (argType == "string") return std::holds_alternative<std::string>(arg);
    return false;
}

bool TypeRegistry::hasMethod(const Component& target, std::string_view method) const {
    const TypeInfo* t = typeOf(target);
    return t && t->method(method);
}

// An unregistered type or unknown method returns false silently; an argument that does not fit
// also logs a warning.
bool TypeRegistry::callMethod(Component& target, std::string_view method, const MethodArg& arg) {
    const TypeInfo* t = typeOf(target);
    const MethodInfo* m = t ? t->method(method) : nullptr;
    if (!m) return false;
    // The stored call takes a void* that must be the registered type's own pointer, so fromObject
    // converts the Component* first.
    if (!m->call(t->fromObject(&target), arg)) {
        world_.log().warning(target.gameObject().path() + " " + t->name + "." + std::string(method) +
                             ": the argument does not fit (" + (m->argType.empty() ? "none" : m->argType) +
                             ")");
        return false;
    }
    return true;
}

namespace {
// Copies write references as indices into a table and read them back through the remap.
class CopyRefs : public RefWriter, public RefResolver {
public:
    std::map<const Object*, Object*> remap;

    // Each call adds an entry, even for a target already in the table: two references to one
    // object become index 0 and index 1.
    Json write(Object* target) override {
        table_.push_back(target);
        return Json{{"$ptr", table_.size() - 1}};
    }
    // A target inside the copied tree gives its copy; one outside it, or null, comes back as it
    // was.
    Object* resolve(const Json& spec, const RefQuery&, ReadContext& ctx) override {
        if (!spec.is_object() || !spec.contains("$ptr")) ctx.expected("a copied reference", spec);
        Object* original = table_.at(spec["$ptr"].get<size_t>());
        auto it = remap.find(original);
        return it == remap.end() ? original : it->second;
    }

private:
    std::vector<Object*> table_;
};

struct CopiedComponent {
    const Component* original;
    Component* copy;
    const TypeInfo* type;
};
}  // namespace

SceneObject* TypeRegistry::instantiate(const SceneObject& original, Transform* parent) {
    Scene& scene = parent ? parent->gameObject().scene() : original.scene();
    CopyRefs refs;
    std::vector<CopiedComponent> pairs;

    std::function<SceneObject*(const SceneObject&, Transform*)> copyTree = [&](const SceneObject& src,
                                                                               Transform* into) {
        SceneObject* dst = scene.createDormant(src.name(), into);
        dst->setTag(src.tag());
        dst->setLayer(src.layer());
        dst->setActive(src.activeSelf());
        Transform& t = dst->transform();
        t.setLocalPosition(src.transform().localPosition());
        t.setLocalRotation(src.transform().localRotation());
        t.setLocalScale(src.transform().localScale());
        refs.remap[&src] = dst;
        refs.remap[&src.transform()] = &t;
        for (const auto& c : src.components()) {
            if (dynamic_cast<const Transform*>(c.get())) continue;
            const TypeInfo* type = typeOf(*c);
            if (!type || !type->create) {
                world_.log().error(src.path() + ": a component of an unregistered type cannot be copied");
                // The skipped component gets no remap entry, so copied references to it still
                // point at the original's component.
                continue;
            }
            std::unique_ptr<Component> made = type->create();
            made->setTypeName(type->name);
            Component* copy = dst->addComponent(std::move(made));
            refs.remap[c.get()] = copy;
            pairs.push_back({c.get(), copy, type});
        }
        for (Transform* child : src.transform().children())
            copyTree(child->gameObject(), &t);
        return dst;
    };
    SceneObject* root = copyTree(original, parent);

    WriteContext out{*this, &refs};
    // Runs only once the tree is complete: a root component may refer to one on a child, which has
    // no copy yet while the root is being copied.
    for (const auto& p : pairs) {
        // Asset references are written as their paths; the store hands back the asset already loaded.
        ReadContext in(*this, "copy of " + original.name(), &refs, world_.service<AssetStore>());
        const void* from = p.type->fromObject(const_cast<Component*>(p.original));
        void* to = p.type->fromObject(p.copy);
        for (const FieldInfo& f : p.type->fields) {
            // Caught per field, so a LoadError costs only that field and the rest are still
            // copied.
            try {
                f.read(to, f.write(from, out), in);
            } catch (const LoadError& e) {
                world_.log().error(std::string("instantiate: ") + e.what());
            }
        }
    }
    // Comes last so that the objects go live with their fields already filled in.
    scene.makeLive(*root);
    return root;
}
