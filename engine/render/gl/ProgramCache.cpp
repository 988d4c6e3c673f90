#include "engine/render/gl/ProgramCache.h"

#include <filesystem>
#include <stdexcept>

#include "engine/assets/ContentPaths.h"
#include "engine/assets/LoadError.h"
#include "engine/core/World.h"
#include "engine/render/gl/GlState.h"
#include "engine/render/gl/ShaderProgram.h"

namespace {

// The error material: plain magenta, so a broken shader shows where it is used.
const char* kErrorShader = R"(
#ifdef VERTEX
void main() { gl_Position = u_proj * u_view * u_model * vec4(a_position, 1.0); }
#else
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }
#endif
)";

}  // namespace

ProgramCache::ProgramCache(World& world, GlState& state) : world_(world), state_(state) {
    std::string error;
    error_ = ShaderProgram::build(kErrorShader, "error material", error);
    if (!error_) throw std::runtime_error("the error material does not build: " + error);
}

ProgramCache::~ProgramCache() = default;

ShaderProgram* ProgramCache::get(const std::string& name) {
    auto it = programs_.find(name);
    if (it != programs_.end()) return it->second ? it->second.get() : error_.get();
    const std::string file = "shaders/" + name + ".glsl";
    std::unique_ptr<ShaderProgram> built;
    std::error_code ec;
    ContentPaths* paths = world_.service<ContentPaths>();
    std::filesystem::path real;
    try {
        if (paths) real = paths->resolve(file);
    } catch (const LoadError& e) {
        world_.log().error(std::string("shader '") + name + "': " + e.what() +
                           "; drawing with the error material");
    }
    if (!real.empty() && std::filesystem::is_regular_file(real, ec)) {
        std::string error;
        // Includes are content files too, and cannot leave the content folder.
        const ShaderSource::Reader read = [paths](const std::string& included) -> std::optional<std::string> {
            std::error_code missing;
            try {
                const std::filesystem::path at = paths->resolve(included);
                if (!std::filesystem::is_regular_file(at, missing)) return std::nullopt;
                return ShaderProgram::readSource(at, included);
            } catch (const LoadError&) {
                return std::nullopt;
            }
        };
        try {
            built = ShaderProgram::build(ShaderProgram::readSource(real, file), file, error, read);
        } catch (const LoadError& e) {
            error = e.what();
        }
        if (!built) world_.log().error(error + "\n(drawing with the error material)");
    } else if (!real.empty()) {
        world_.log().error("shader '" + name + "': no file " + file + "; drawing with the error material");
    }
    state_.invalidate();  // building uses programs of its own
    ShaderProgram* p = built.get();
    programs_[name] = std::move(built);
    return p ? p : error_.get();
}
