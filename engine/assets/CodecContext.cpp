/*
 * Builds the error texts for reading JSON. The scopes opened by the codecs push and pop path
 * parts, where joins those parts behind the file name, and fail throws the result as a LoadError;
 * expected adds a short description of the value found.
 */
#include "engine/assets/CodecContext.h"

std::string ReadContext::where() const {
    std::string w = file;
    if (!path_.empty()) {
        w += ": ";
        for (size_t i = 0; i < path_.size(); ++i) {
            // Index parts attach without a dot, so "objects", "[0]" and "name" become
            // objects[0].name.
            if (i > 0 && path_[i][0] != '[') w += ".";
            w += path_[i];
        }
    }
    return w;
}

void ReadContext::fail(const std::string& what) const {
    throw LoadError(where() + ": " + what);
}

void ReadContext::expected(const std::string& what, const Json& got) const {
    fail("expected " + what + ", got " + describeJson(got));
}

std::string describeJson(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "number " + value.dump();
        case Json::value_t::string: {
            std::string s = value.get<std::string>();
            // Long texts are cut so that one value cannot flood the message: a string of 50 bytes
            // shows its first 40 and three dots.
            if (s.size() > 40) s = s.substr(0, 40) + "...";
            return "string \"" + s + "\"";
        }
        case Json::value_t::array:
            return "an array of " + std::to_string(value.size());
        case Json::value_t::object:
            return "an object";
        default:
            return "a value";
    }
}
