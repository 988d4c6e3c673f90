// A shader file as the renderer reads it before the GL compiler sees it: its text, then its "//! " header.
#include "FuzzTargets.h"
#include "MemoryFile.h"
#include "engine/assets/LoadError.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/ShaderState.h"

int fuzzShaderFile(const std::uint8_t* data, std::size_t size) {
    static MemoryFile file("stillroom-fuzz-shader");
    if (!file.write(data, size)) return 0;
    try {
        std::string error;
        ShaderState::parse(ShaderProgram::readSource(file.path(), "shaders/fuzz.glsl"), "shaders/fuzz.glsl",
                           error);
    } catch (const LoadError&) {
    }
    return 0;
}
