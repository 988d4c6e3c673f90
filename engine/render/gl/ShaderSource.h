#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// A shader file with its includes resolved. A line "//! include NAME" is replaced by the text of
// shaders/NAME.glsl (itself resolved the same way); a file already included is not included again, and
// an include that leads back to a file that is including it is an error. #line directives keep every
// line's own file and line number: GLSL numbers each file (the shader itself 0, its includes 1, 2, ...
// in the order met), and files[n] names file n for the messages of the compiler.
struct ShaderSource {
    // The text of a content file ("shaders/NAME.glsl"), or nothing when there is no such file.
    using Reader = std::function<std::optional<std::string>(const std::string& file)>;

    std::string text;
    std::vector<std::string> files;

    // On an error returns nothing and sets error to "FILE:LINE: message".
    static std::optional<ShaderSource> expand(const std::string& text, const std::string& file,
                                              const Reader& read, std::string& error);
    // Whether a "//!" line (after the "//!") is an include, and of what.
    static bool includeName(const std::string& setting, std::string& name);
};
