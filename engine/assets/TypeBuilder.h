/*
 * Fills the type registry with functions that read, write, watch and call members of a C++ type by
 * name. A type's describe function receives a TypeBuilder and chains calls on it; instance members
 * are wrapped in lambdas that take a void* and go into the TypeInfo, while statics go to the
 * registry itself. The TypeRegistry templates at the end create the TypeInfo, set its cast and
 * factory where the kind has them, and then run describe. The void* must hold a T*, as fromObject
 * returns it, because the lambdas cast it straight back to T.
 */
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/assets/Codec.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/assets/ValueWatch.h"
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

namespace builder_detail {
// Copies a bound argument into out when its kind fits A, and otherwise returns false with out
// untouched. An int is accepted for a floating-point parameter (3 becomes 3.0), but a float is
// refused for an int, and bool and int do not stand in for each other.
template <class A>
bool convertArg(const MethodArg& arg, A& out) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, std::string>) {
        if (auto* s = std::get_if<std::string>(&arg)) return out = *s, true;
        return false;
    } else if constexpr (std::is_same_v<D, bool>) {
        // bool has to come before the integral branch, as is_integral is also true for bool.
        if (auto* b = std::get_if<bool>(&arg)) return out = *b, true;
        return false;
    } else if constexpr (std::is_integral_v<D>) {
        if (auto* i = std::get_if<int>(&arg)) return out = static_cast<D>(*i), true;
        return false;
    } else if constexpr (std::is_floating_point_v<D>) {
        if (auto* f = std::get_if<float>(&arg)) return out = static_cast<D>(*f), true;
        if (auto* i = std::get_if<int>(&arg)) return out = static_cast<D>(*i), true;
        return false;
    } else {
        // The condition depends on D, so it fails only when a method with an unsupported parameter
        // is registered.
        static_assert(sizeof(D) == 0, "bindable methods take no argument or one bool, int, float or string");
    }
}

// Follows the branch order of convertArg; the last case needs no test because convertArg does not
// compile for other types.
template <class A>
const char* argTypeName() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, std::string>)
        return "string";
    else if constexpr (std::is_same_v<D, bool>)
        return "bool";
    else if constexpr (std::is_integral_v<D>)
        return "int";
    else
        return "float";
}
}  // namespace builder_detail

// The one registration block of a type: its serialised fields, bindable methods and run-wide statics,
// each by its exact name.
template <class T>
class TypeBuilder {
public:
    // The lambdas made by the methods below capture member pointers and values, not the builder,
    // so the builder may be gone by the time they run.
    TypeBuilder(TypeRegistry& registry, TypeInfo& info) : registry_(registry), info_(info) {}

    TypeRegistry& registry() { return registry_; }
    TypeInfo& info() { return info_; }

    // C may be a base of T, so an inherited member can be registered under T. Reading writes
    // straight into the member, with no setter run.
    template <class F, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& field(std::string name, F C::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = [](const TypeRegistry& r) { return Codec<F>::typeName(r); };
        f.read = [member](void* obj, const Json& j, ReadContext& ctx) {
            Codec<F>::read(j, static_cast<T*>(obj)->*member, ctx);
        };
        f.write = [member](const void* obj, WriteContext& ctx) {
            return Json(Codec<F>::write(static_cast<const T*>(obj)->*member, ctx));
        };
        f.watch = [member] {
            return makeValueWatch<F>(
                [member](const void* obj) -> const F& { return static_cast<const T*>(obj)->*member; });
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A field read and written through accessors (the setter runs its side effects).
    template <class V, class C1, class C2, class P>
    TypeBuilder& property(std::string name, V (C1::*get)() const, void (C2::*set)(P)) {
        using D = std::decay_t<V>;
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = [](const TypeRegistry& r) { return Codec<D>::typeName(r); };
        f.read = [set](void* obj, const Json& j, ReadContext& ctx) {
            // The value is read in full before the setter is called, so a read that throws leaves
            // the object as it was.
            D v{};
            Codec<D>::read(j, v, ctx);
            (static_cast<T*>(obj)->*set)(v);
        };
        f.write = [get](const void* obj, WriteContext& ctx) {
            return Json(Codec<D>::write((static_cast<const T*>(obj)->*get)(), ctx));
        };
        f.watch = [get] {
            // decltype(auto) keeps the getter's exact return type, so a getter that returns a
            // reference hands on the reference and not a copy.
            return makeValueWatch<D>(
                [get](const void* obj) -> decltype(auto) { return (static_cast<const T*>(obj)->*get)(); });
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A rule that the scene loader checks once a component's fields are set: problem(value) says what is
    // wrong with the named field, or returns an empty text. A scene that breaks it is refused.
    template <class F>
    TypeBuilder& check(std::string field, F problem) {
        // The result is turned into a std::string, so problem may return a literal, but not a null
        // pointer.
        info_.checks.push_back({std::move(field), [problem](const void* obj) {
                                    return std::string(problem(*static_cast<const T*>(obj)));
                                }});
        return *this;
    }

    template <class C>
    requires std::is_base_of_v<C, T> TypeBuilder& method(std::string name, void (C::*fn)()) {
        // The empty argument type marks a method without a parameter; an argument that is passed
        // anyway is ignored and the call succeeds.
        info_.methods.push_back({std::move(name), "", [fn](void* obj, const MethodArg&) {
                                     (static_cast<T*>(obj)->*fn)();
                                     return true;
                                 }});
        return *this;
    }

    template <class C, class A>
    requires std::is_base_of_v<C, T> TypeBuilder& method(std::string name, void (C::*fn)(A)) {
        info_.methods.push_back(
            {std::move(name), builder_detail::argTypeName<A>(), [fn](void* obj, const MethodArg& arg) {
                 std::decay_t<A> value{};
                 // If the argument does not fit, the method is not run and the caller gets false.
                 if (!builder_detail::convertArg(arg, value)) return false;
                 (static_cast<T*>(obj)->*fn)(value);
                 return true;
             }});
        return *this;
    }

    // A static method offered for scene bindings and messages: called through any instance, it ignores it.
    template <class A>
    TypeBuilder& method(std::string name, void (*fn)(A)) {
        info_.methods.push_back(
            {std::move(name), builder_detail::argTypeName<A>(), [fn](void*, const MethodArg& arg) {
                 std::decay_t<A> value{};
                 if (!builder_detail::convertArg(arg, value)) return false;
                 fn(value);
                 return true;
             }});
        return *this;
    }

    // A run-wide static, "Class::name": reset to resetValue when a world is made and when it ends.
    template <class V, class R>
    TypeBuilder& staticField(std::string name, V* ptr, R resetValue) {
        // An empty dispose function means there is nothing to let go of before the reset.
        return staticField(std::move(name), ptr, resetValue, std::function<void(V&)>());
    }
    // The same for a static that holds a native handle: dispose lets go of it when the world ends, before
    // the reset.
    template <class V, class R>
    TypeBuilder& staticField(std::string name, V* ptr, R resetValue, std::function<void(V&)> dispose) {
        StaticInfo s;
        s.name = info_.name + "::" + name;
        s.typeName = [](const TypeRegistry& r) { return Codec<V>::typeName(r); };
        s.read = [ptr](const Json& j, ReadContext& ctx) { Codec<V>::read(j, *ptr, ctx); };
        s.write = [ptr](WriteContext& ctx) { return Json(Codec<V>::write(*ptr, ctx)); };
        s.watch = [ptr] { return makeValueWatch<V>([ptr](const void*) -> const V& { return *ptr; }); };
        // Converted once here and copied into the reset lambda, so each reset assigns the same
        // value.
        V reset = static_cast<V>(resetValue);
        std::function<void()> disposeStep;
        // Wrapped only when a function was given, so the registry receives an empty step instead
        // of one that throws when it is run.
        if (dispose) disposeStep = [ptr, dispose] { dispose(*ptr); };
        registry_.addStatic(
            std::move(s), [ptr, reset] { *ptr = reset; }, std::move(disposeStep));
        return *this;
    }

    // A run-wide static method, "Class::name", that a session may call.
    TypeBuilder& staticMethod(std::string name, void (*fn)()) {
        registry_.addStaticMethod({info_.name + "::" + name, "", [fn](const MethodArg&) {
                                       fn();
                                       return true;
                                   }});
        return *this;
    }

    template <class A>
    TypeBuilder& staticMethod(std::string name, void (*fn)(A)) {
        registry_.addStaticMethod(
            {info_.name + "::" + name, builder_detail::argTypeName<A>(), [fn](const MethodArg& arg) {
                 std::decay_t<A> value{};
                 if (!builder_detail::convertArg(arg, value)) return false;
                 fn(value);
                 return true;
             }});
        return *this;
    }

private:
    TypeRegistry& registry_;
    TypeInfo& info_;
};

template <class T>
TypeInfo& TypeRegistry::component(std::string name) {
    auto info = std::make_unique<TypeInfo>(std::move(name), TypeKind::Component, std::type_index(typeid(T)));
    // A type that cannot be default-constructed gets no create function, and the scene loader then
    // refuses to place it.
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    info->fromObject = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
    TypeInfo& ti = add(std::move(info));
    TypeBuilder<T> b(*this, ti);
    // enabled goes in ahead of the type's own fields, so it comes first wherever fields are listed
    // in order.
    if constexpr (std::is_base_of_v<Behaviour, T>)
        b.property("enabled", &Behaviour::enabled, &Behaviour::setEnabled);
    // describe is optional here, unlike in record; without it the type has no fields of its own.
    if constexpr (requires { T::describe(b); }) T::describe(b);
    return ti;
}

template <class T>
void TypeRegistry::staticsOf(std::string name) {
    // info is a local that supplies the name prefix: statics and static methods go to the registry
    // and stay, while fields and methods that describe adds here are dropped with it.
    TypeInfo info(std::move(name), TypeKind::Record, std::type_index(typeid(T)));
    TypeBuilder<T> b(*this, info);
    T::describe(b);
}

template <class T>
TypeInfo& TypeRegistry::record(std::string name) {
    TypeInfo& ti =
        add(std::make_unique<TypeInfo>(std::move(name), TypeKind::Record, std::type_index(typeid(T))));
    TypeBuilder<T> b(*this, ti);
    T::describe(b);
    return ti;
}

template <class E>
TypeInfo& TypeRegistry::enumeration(std::string name, std::vector<std::pair<std::string, E>> members) {
    TypeInfo& ti =
        add(std::make_unique<TypeInfo>(std::move(name), TypeKind::Enum, std::type_index(typeid(E))));
    // Values are stored as long long, whatever the enum's underlying type.
    for (auto& [n, v] : members)
        ti.enumMembers.emplace_back(n, static_cast<long long>(v));
    return ti;
}

template <class A>
TypeInfo& TypeRegistry::asset(std::string name, AssetLoaderFn loader) {
    auto info = std::make_unique<TypeInfo>(std::move(name), TypeKind::Asset, std::type_index(typeid(A)));
    info->loadAsset = std::move(loader);
    info->fromObject = [](Object* o) -> void* { return dynamic_cast<A*>(o); };
    TypeInfo& ti = add(std::move(info));
    TypeBuilder<A> b(*this, ti);
    if constexpr (requires { A::describe(b); }) A::describe(b);
    return ti;
}
