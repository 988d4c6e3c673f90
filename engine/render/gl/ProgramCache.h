#pragma once

#include <memory>
#include <string>
#include <unordered_map>

class GlState;
class ShaderProgram;
class World;

// The GL programs of the materials' shaders, built once each from content/shaders/NAME.glsl. A shader
// that is missing or does not build is named in the log once, with its file and line, and gets the
// error program (plain magenta).
class ProgramCache {
public:
    // Throws std::runtime_error when the error program itself does not build.
    ProgramCache(World& world, GlState& state);
    ~ProgramCache();

    ShaderProgram* get(const std::string& name);
    ShaderProgram* error() const { return error_.get(); }

private:
    World& world_;
    GlState& state_;
    std::unordered_map<std::string, std::unique_ptr<ShaderProgram>> programs_;
    std::unique_ptr<ShaderProgram> error_;
};
