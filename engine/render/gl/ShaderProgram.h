#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/render/gl/ShaderSource.h"
#include "engine/render/gl/ShaderState.h"

// One linked GLSL program made from one file holding both stages: the file is compiled twice, with
// VERTEX and then FRAGMENT defined, after a prelude that declares the engine's inputs and uniforms
// (u_model, u_view, u_proj, lights, ...; all but the model's in one uniform block, for one eye or both
// at once, the eye chosen per instance). Its material properties are the active uniforms whose names
// begin with "_"; their initialisers in the file are the values a material that does not set them gets.
class ShaderProgram {
public:
    struct Property {
        std::string name;
        int location = -1;
        unsigned type = 0;  // GL type: float, vec2..4, sampler2D
        Vec4 defaultValue{0.0f};
        int unit = -1;         // texture unit of a sampler
        int scaleOffset = -1;  // location of the sampler's "<name>_ST" (scale xy, offset zw)
        int present = -1;      // location of "u_has<name>": 1 when the material gives the texture
    };

    // A uniform array of matrices or 4-vectors whose name begins with "_": one of the run's global arrays.
    struct GlobalArray {
        std::string name;  // without "[0]"
        int location = -1;
        unsigned type = 0;  // GL type: mat4 or vec4
        int size = 0;       // entries
    };

    // Engine uniforms: locations, -1 when the program does not use one.
    // (The view, the eyes, the time and the lights come in the uniform block "StillroomFrame".)
    struct Engine {
        int model = -1, normalMatrix = -1, portalTex = -1, fade = -1, atlas = -1;
    };

    ~ShaderProgram();

    // The largest shader file read.
    static constexpr std::uintmax_t kMaxSourceBytes = std::uintmax_t{1} << 20;

    // The text of a shader file (real path; file names it in errors). Throws LoadError for a file larger
    // than kMaxSourceBytes or one holding a NUL byte (the compiler would stop reading there).
    static std::string readSource(const std::filesystem::path& realPath, const std::string& file);
    // Compiles and links; on failure returns nullptr and sets error to "FILE:LINE: message" lines (the
    // line of an included file, when the fault is there). Includes are read through read; without it a
    // shader cannot include.
    static std::unique_ptr<ShaderProgram> build(const std::string& source, const std::string& file,
                                                std::string& error, const ShaderSource::Reader& read = {});

    // Compiles and links one kernel of a compute shader file: KERNEL_<kernel> is defined and the function
    // <kernel> becomes the entry point. The GL program, or 0 with "FILE:LINE: message" lines in error.
    static unsigned buildKernel(const std::string& source, const std::string& kernel, const std::string& file,
                                std::string& error);

    unsigned id() const { return id_; }
    const std::string& file() const { return file_; }
    const ShaderState& state() const { return state_; }
    const std::vector<Property>& properties() const { return properties_; }
    const Engine& engine() const { return engine_; }
    const std::vector<GlobalArray>& globalArrays() const { return globalArrays_; }

private:
    ShaderProgram() = default;
    void reflect();

    unsigned id_ = 0;
    std::string file_;
    ShaderState state_;
    std::vector<Property> properties_;
    std::vector<GlobalArray> globalArrays_;
    Engine engine_;
};
