/*
 * Turns the JSON values of a session file into C++ values, or stops the load at the first one of
 * the wrong shape. A caller passes a value with the path of its entry; a typed reader checks the
 * JSON type and hands a mismatch to fail, which throws, so the code after a check can rely on the
 * type. The reader holds no state but the file name, so its methods can be called in any order.
 */
#include "app/SessionReader.h"

#include <algorithm>

#include "engine/assets/CodecContext.h"
#include "engine/assets/LoadError.h"

void SessionReader::fail(const std::string& where, const std::string& what) const {
    throw LoadError(file_ + ": " + where + ": " + what);
}

void SessionReader::keys(const Json& j, const std::string& where,
                         std::initializer_list<const char*> allowed) const {
    if (!j.is_object()) fail(where, "expected an object, got " + describeJson(j));
    for (const auto& item : j.items()) {
        const std::string& k = item.key();
        // Compares the text, not the pointers, since k is a std::string. A misspelt optional key
        // is refused here; otherwise its default would apply without a word.
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return k == a; }))
            fail(where + "." + k, "unknown key");
    }
}

double SessionReader::number(const Json& j, const std::string& where) const {
    if (!j.is_number()) fail(where, "expected a number, got " + describeJson(j));
    return j.get<double>();
}

std::string SessionReader::text(const Json& j, const std::string& where) const {
    if (!j.is_string()) fail(where, "expected a string, got " + describeJson(j));
    return j.get<std::string>();
}

bool SessionReader::flag(const Json& j, const std::string& where) const {
    if (!j.is_boolean()) fail(where, "expected true or false, got " + describeJson(j));
    return j.get<bool>();
}

Vec3 SessionReader::vec3(const Json& j, const std::string& where) const {
    if (!j.is_array() || j.size() != 3 ||
        !std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_number(); }))
        fail(where, "expected an array of 3 numbers, got " + describeJson(j));
    return Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
}

double SessionReader::time(const Json& entry, const std::string& where) const {
    // A missing t means the start of the run, but a t that is present must be a number: null is
    // refused, not read as 0.
    return entry.contains("t") ? number(entry["t"], where + ".t") : 0.0;
}

void SessionReader::expectList(const Json& section, const std::string& where) const {
    if (!section.is_array()) fail(where, "expected an array, got " + describeJson(section));
}

Session::Target SessionReader::target(const Json& j, const std::string& where, bool needsField) const {
    Session::Target t;
    // A static target returns with object, component and field empty; SessionTarget tells the two
    // forms apart by whether staticName is empty.
    if (j.contains("static")) {
        t.staticName = text(j["static"], where + ".static");
        if (t.staticName.find("::") == std::string::npos)
            fail(where + ".static", "expected \"Class::field\"");
        if (j.contains("object")) fail(where, "give either object or static, not both");
        return t;
    }
    if (!j.contains("object")) fail(where, "expected an object path or a static");
    t.object = text(j["object"], where + ".object");
    if (j.contains("component")) t.component = text(j["component"], where + ".component");
    if (j.contains("field")) t.field = text(j["field"], where + ".field");
    // Without needsField an object alone is enough: {"object": "Pump"} leaves component empty,
    // which stands for the object's activity.
    if (needsField && (t.component.empty() || t.field.empty()))
        fail(where, "expected component and field beside the object");
    return t;
}
