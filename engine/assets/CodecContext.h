#pragma once

#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/Json.h"
#include "engine/assets/LoadError.h"

class Asset;
class Object;
class TypeRegistry;
class ReadContext;

// What a reference field asks for: the object itself, or one of its components accepted by the test.
struct RefQuery {
    bool wantsObject = false;
    std::function<bool(Object*)> accepts;
    std::string typeName;
};

class RefResolver {
public:
    virtual ~RefResolver() = default;
    // The target of a reference spec, or nullptr for JSON null; throws LoadError when it dangles.
    virtual Object* resolve(const Json& spec, const RefQuery& query, ReadContext& ctx) = 0;
};

class AssetLoader {
public:
    virtual ~AssetLoader() = default;
    virtual Asset* load(std::type_index type, const std::string& path, ReadContext& ctx) = 0;
};

// Reading field values from JSON: knows the file and the field path for error messages.
class ReadContext {
public:
    ReadContext(const TypeRegistry& registry, std::string file, RefResolver* refs, AssetLoader* assets)
        : registry(registry), file(std::move(file)), refs(refs), assets(assets) {}

    const TypeRegistry& registry;
    std::string file;
    RefResolver* refs;
    AssetLoader* assets;

    // "file: objects[0].components[1].FirePoint: "
    std::string where() const;
    [[noreturn]] void fail(const std::string& what) const;
    [[noreturn]] void expected(const std::string& what, const Json& got) const;

    class Scope {
    public:
        Scope(ReadContext& ctx, std::string part) : ctx_(ctx) { ctx_.path_.push_back(std::move(part)); }
        ~Scope() { ctx_.path_.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ReadContext& ctx_;
    };
    Scope key(const std::string& name) { return Scope(*this, name); }
    const std::vector<std::string>& pathParts() const { return path_; }
    void setPathParts(std::vector<std::string> parts) { path_ = std::move(parts); }
    Scope index(size_t i) { return Scope(*this, "[" + std::to_string(i) + "]"); }

private:
    std::vector<std::string> path_;
};

class RefWriter {
public:
    virtual ~RefWriter() = default;
    virtual Json write(Object* target) = 0;
};

// Writing field values to JSON (inspection, watches, copies).
struct WriteContext {
    const TypeRegistry& registry;
    RefWriter* refs;
};

// A short description of a JSON value for error messages.
std::string describeJson(const Json& value);
