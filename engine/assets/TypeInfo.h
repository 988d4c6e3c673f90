#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/assets/CodecContext.h"
#include "engine/core/Reflection.h"

class Asset;
class Component;
class FieldWatch;
class Object;
class TypeRegistry;
class World;

enum class TypeKind { Component, Record, Enum, Asset };

// One serialised field. The object pointer is the registered type's own (T*).
struct FieldInfo {
    std::string name;
    std::function<std::string(const TypeRegistry&)> typeName;
    std::function<void(void* obj, const Json& value, ReadContext& ctx)> read;
    std::function<Json(const void* obj, WriteContext& ctx)> write;
    // A new copy of the field's value that tells when it changes (session watches).
    std::function<std::unique_ptr<FieldWatch>()> watch;
};

// One method a scene may bind or a message may call; false when the argument does not fit.
struct MethodInfo {
    std::string name;
    std::string argType;  // "", "bool", "int", "float", "string"
    std::function<bool(void* obj, const MethodArg& arg)> call;
};

// A run-wide static field, addressed as "Class::field".
struct StaticInfo {
    std::string name;
    std::function<std::string(const TypeRegistry&)> typeName;
    std::function<void(const Json& value, ReadContext& ctx)> read;
    std::function<Json(WriteContext& ctx)> write;
    // A new copy of the static's value that tells when it changes; refreshed with a null object.
    std::function<std::unique_ptr<FieldWatch>()> watch;
};

// A run-wide static method, addressed as "Class::method"; false when the argument does not fit.
struct StaticMethodInfo {
    std::string name;
    std::string argType;  // "", "bool", "int", "float", "string"
    std::function<bool(const MethodArg& arg)> call;
};

// A rule on a component's values, checked once a scene file has set them all: the field it is about and,
// when the values break the rule, what is wrong ("must be above 0, got 0"); empty when they keep it.
struct FieldCheck {
    std::string field;
    std::function<std::string(const void* obj)> problem;
};

// Loads one asset file of a type; paths are content paths (or built-in names).
using AssetLoaderFn = std::function<std::unique_ptr<Asset>(const std::string& path, World& world)>;

struct TypeInfo {
    TypeInfo(std::string name, TypeKind kind, std::type_index type)
        : name(std::move(name)), kind(kind), type(type) {}

    std::string name;
    TypeKind kind;
    std::type_index type;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::vector<FieldCheck> checks;
    std::vector<std::pair<std::string, long long>> enumMembers;
    std::function<std::unique_ptr<Component>()> create;  // components that a scene may add
    std::function<void*(Object*)> fromObject;            // components and assets: Object* -> T*
    AssetLoaderFn loadAsset;

    const FieldInfo* field(std::string_view n) const;
    const MethodInfo* method(std::string_view n) const;
};
