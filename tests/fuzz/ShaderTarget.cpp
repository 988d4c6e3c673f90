// A shader file as the renderer reads it before the GL compiler sees it: its text, its includes (the
// content's shaders) and its "//! " header.
#include <filesystem>

#include "FuzzTargets.h"
#include "MemoryFile.h"
#include "engine/assets/ContentPaths.h"
#include "engine/assets/LoadError.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/ShaderSource.h"
#include "engine/render/gl/ShaderState.h"

int fuzzShaderFile(const std::uint8_t* data, std::size_t size) {
    static MemoryFile file("stillroom-fuzz-shader");
    static const ContentPaths paths(STILLROOM_CONTENT_DIR);
    if (!file.write(data, size)) return 0;
    const ShaderSource::Reader read = [](const std::string& included) -> std::optional<std::string> {
        try {
            const std::filesystem::path at = paths.resolve(included);
            std::error_code ec;
            if (!std::filesystem::is_regular_file(at, ec)) return std::nullopt;
            return ShaderProgram::readSource(at, included);
        } catch (const LoadError&) {
            return std::nullopt;
        }
    };
    try {
        const std::string text = ShaderProgram::readSource(file.path(), "shaders/fuzz.glsl");
        std::string error;
        ShaderState::parse(text, "shaders/fuzz.glsl", error);
        ShaderSource::expand(text, "shaders/fuzz.glsl", read, error);
    } catch (const LoadError&) {
    }
    return 0;
}
