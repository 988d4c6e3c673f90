#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/assets/TypeInfo.h"
#include "engine/core/Reflection.h"

template <class T>
class TypeBuilder;
class World;

// Every registered type of this run: components, records, enums, assets, run-wide statics.
// Installed in the world as its reflection (methods by name, instantiate).
class TypeRegistry : public Reflection {
public:
    explicit TypeRegistry(World& world);
    ~TypeRegistry() override;

    World& world() const { return world_; }

    // Registration; defined in TypeBuilder.h. Components and records call T::describe(builder).
    template <class T>
    TypeInfo& component(std::string name);
    template <class T>
    TypeInfo& record(std::string name);
    template <class E>
    TypeInfo& enumeration(std::string name, std::vector<std::pair<std::string, E>> members);
    template <class A>
    TypeInfo& asset(std::string name, AssetLoaderFn loader);
    // A class that is none of the above but holds run-wide statics: T::describe registers them, named
    // "name::field". The class itself is not listed among the types.
    template <class T>
    void staticsOf(std::string name);

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    // A registered type to add fields to (a record that several services fill, such as the scene settings).
    TypeInfo* extend(std::type_index type) { return const_cast<TypeInfo*>(std::as_const(*this).find(type)); }
    // The registered type of a component (its most derived registered class).
    const TypeInfo* typeOf(const Object& object) const;
    const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }
    // The registered name for a C++ type, or fallback when it is not registered.
    std::string nameOf(std::type_index type, std::string_view fallback) const;

    // A run-wide static: reset now and when the world ends, after dispose (when given).
    void addStatic(StaticInfo info, std::function<void()> reset, std::function<void()> dispose = {});
    const StaticInfo* findStatic(std::string_view name) const;
    const std::vector<StaticInfo>& statics() const { return statics_; }

    void addStaticMethod(StaticMethodInfo info);
    // A static method by "Class::method", or nullptr.
    const StaticMethodInfo* findStaticMethod(std::string_view name) const;
    const std::vector<StaticMethodInfo>& staticMethods() const { return staticMethods_; }

    // Reflection.
    bool hasMethod(const Component& target, std::string_view method) const override;
    bool callMethod(Component& target, std::string_view method, const MethodArg& arg) override;
    SceneObject* instantiate(const SceneObject& original, Transform* parent) override;

    TypeInfo& add(std::unique_ptr<TypeInfo> info);

private:
    World& world_;
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::map<std::string, TypeInfo*, std::less<>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
    std::vector<StaticInfo> statics_;
    std::vector<StaticMethodInfo> staticMethods_;
};

// Whether an argument fits a method's argument type ("" takes none; a float also takes a whole number).
bool methodArgFits(std::string_view argType, const MethodArg& arg);
