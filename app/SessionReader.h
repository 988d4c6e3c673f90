#pragma once

#include <initializer_list>
#include <string>

#include "app/Session.h"
#include "engine/assets/Json.h"
#include "engine/math/MathTypes.h"

// Reads the values of a session file without the type registry; every error throws LoadError with the
// file and the path of the entry ("set[2].value").
class SessionReader {
public:
    explicit SessionReader(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }

    [[noreturn]] void fail(const std::string& where, const std::string& what) const;
    // Refuses an object with a key not in allowed.
    void keys(const Json& j, const std::string& where, std::initializer_list<const char*> allowed) const;
    double number(const Json& j, const std::string& where) const;
    std::string text(const Json& j, const std::string& where) const;
    bool flag(const Json& j, const std::string& where) const;
    Vec3 vec3(const Json& j, const std::string& where) const;
    // The entry's "t", 0 when it has none.
    double time(const Json& entry, const std::string& where) const;
    // A section that holds a list of entries.
    void expectList(const Json& section, const std::string& where) const;
    // An object path or a static, with a component and field beside the object when needsField.
    Session::Target target(const Json& j, const std::string& where, bool needsField) const;

    // "key[i]"
    static std::string entry(const std::string& key, size_t i) { return key + "[" + std::to_string(i) + "]"; }

private:
    std::string file_;
};
