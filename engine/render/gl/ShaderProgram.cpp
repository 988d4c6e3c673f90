#include "engine/render/gl/ShaderProgram.h"

#include <epoxy/gl.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>

#include "engine/assets/LoadError.h"

namespace {

const char* kPrelude = R"(
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
const int MAX_LIGHTS = 8;
// What does not change within a view, for one eye or both (single-pass stereo: two instances per draw,
// even ones the left eye's, odd ones the right eye's).
layout(std140, binding = 0) uniform StillroomFrame {
    mat4 stillroom_view[2];
    mat4 stillroom_proj[2];
    mat4 stillroom_invViewProj[2];
    vec4 stillroom_eyePos[2];
    vec4 stillroom_lightPos[MAX_LIGHTS];  // w: range
    vec4 stillroom_lightColor[MAX_LIGHTS];
    vec4 stillroom_target;  // the picture's width and height, the eyes drawn at once, the time
    vec4 stillroom_scene;   // the ambient intensity, the number of lights
};
// The eye drawn for: in the vertex stage by instance, in the fragment stage by the half of the picture;
// a program with a geometry stage draws one eye at a time.
#if defined(VERTEX)
int stillroomEye() { return stillroom_target.z > 1.5 ? gl_InstanceID % 2 : 0; }
#elif defined(GEOMETRY)
int stillroomEye() { return 0; }
#else
int stillroomEye() { return stillroom_target.z > 1.5 && gl_FragCoord.x >= 0.5 * stillroom_target.x ? 1 : 0; }
#endif
#define u_view (stillroom_view[stillroomEye()])
#define u_proj (stillroom_proj[stillroomEye()])
#define u_invViewProj (stillroom_invViewProj[stillroomEye()])
#define u_cameraPos (stillroom_eyePos[stillroomEye()].xyz)
#define u_viewportSize (stillroom_target.xy)
#define u_time (stillroom_target.w)
#define u_ambient (stillroom_scene.x)
#define u_lightCount (int(stillroom_scene.y))
// Point lights and the ambient intensity on a surface.
vec3 stillroomLighting(vec3 worldPos, vec3 normal) {
    vec3 light = vec3(u_ambient);
    for (int i = 0; i < u_lightCount; ++i) {
        vec3 d = stillroom_lightPos[i].xyz - worldPos;
        float dist = length(d);
        float fall = clamp(1.0 - dist / max(stillroom_lightPos[i].w, 1e-4), 0.0, 1.0);
        light += stillroom_lightColor[i].rgb * max(dot(normal, d / max(dist, 1e-4)), 0.0) * fall * fall;
    }
    return light;
}
#ifdef VERTEX
layout(location = 0) in vec3 stillroom_position;
layout(location = 1) in vec3 stillroom_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_instance;
layout(location = 4) in vec4 a_color;
layout(location = 5) in float a_life;
layout(location = 6) in uvec4 a_joints;
layout(location = 7) in vec4 a_weights;
// A skinned mesh's draw sets u_skinned and the skin's matrices; every other draw reads the mesh as it is.
uniform int u_skinned;
uniform mat4 u_joints[64];
mat4 stillroomSkin() {
    if (u_skinned == 0) return mat4(1.0);
    return a_weights.x * u_joints[a_joints.x] + a_weights.y * u_joints[a_joints.y] +
           a_weights.z * u_joints[a_joints.z] + a_weights.w * u_joints[a_joints.w];
}
#define a_position (stillroomSkin() * vec4(stillroom_position, 1.0)).xyz
#define a_normal (mat3(stillroomSkin()) * stillroom_normal)
// The shader's own main runs first; the eye's half of the picture is chosen after it.
#define main stillroomMain
#endif
)";

// After the shader's own source, in the vertex stage: single-pass stereo puts each eye's clip
// coordinates into its half of the picture and clips them at the middle.
const char* kVertexEpilogue = R"(
#undef main
void main() {
    stillroomMain();
    int eye = stillroomEye();
    if (stillroom_target.z > 1.5) {
        float side = eye == 0 ? -1.0 : 1.0;
        gl_Position.x = gl_Position.x * 0.5 + side * 0.5 * gl_Position.w;
        gl_ClipDistance[0] = side * gl_Position.x;
    } else {
        gl_ClipDistance[0] = 1.0;
    }
}
)";

// "0:12(5): error: ..." (Mesa) or "0(12) : error ..." become "FILE:12: error: ...", FILE the one of that
// source number (the shader 0, its includes after it).
std::string withFile(const std::string& log, const std::vector<std::string>& files) {
    std::istringstream in(log);
    std::string line, out;
    static const std::regex mesa(R"(^\s*(\d+):(\d+)\(\d+\):\s*(.*)$)");
    static const std::regex other(R"(^\s*(?:ERROR:\s*)?(\d+)[:(](\d+)\)?\s*:\s*(.*)$)");
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::smatch m;
        if (std::regex_match(line, m, mesa) || std::regex_match(line, m, other)) {
            const size_t n = std::stoul(m[1].str());
            out += (n < files.size() ? files[n] : files[0]) + ":" + m[2].str() + ": " + m[3].str() + "\n";
        } else {
            out += files[0] + ": " + line + "\n";
        }
    }
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// The info log of a shader or a program, through its pair of GL queries.
template <class GetInt, class GetLog>
std::string infoLog(GLuint id, GetInt getInt, GetLog getLog) {
    GLint n = 0;
    getInt(id, GL_INFO_LOG_LENGTH, &n);
    std::string log(static_cast<size_t>(std::max(n, 1)), '\0');
    getLog(id, n, nullptr, log.data());
    log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
    return log;
}

const char* stageName(GLenum stage) {
    switch (stage) {
        case GL_VERTEX_SHADER:
            return "vertex";
        case GL_GEOMETRY_SHADER:
            return "geometry";
        case GL_COMPUTE_SHADER:
            return "compute";
        default:
            return "fragment";
    }
}

// Compiles one stage: head, then the source as source number 0 from its line 1.
GLuint compileWith(GLenum stage, const std::string& head, const std::string& source,
                   const std::vector<std::string>& files, std::string& error) {
    const std::string& file = files[0];
    const std::string lined = head + "#line 1 0\n";
    const char* parts[] = {lined.c_str(), source.c_str(), stage == GL_VERTEX_SHADER ? kVertexEpilogue : ""};
    GLuint s = glCreateShader(stage);
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = withFile(infoLog(s, glGetShaderiv, glGetShaderInfoLog), files);
        if (error.empty()) error = file + ": the " + stageName(stage) + " stage does not compile";
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint compile(GLenum stage, const std::string& source, const std::vector<std::string>& files,
               std::string& error) {
    const char* define = stage == GL_VERTEX_SHADER     ? "VERTEX"
                         : stage == GL_GEOMETRY_SHADER ? "GEOMETRY"
                                                       : "FRAGMENT";
    return compileWith(stage, std::string("#version 430 core\n#define ") + define + "\n" + kPrelude, source,
                       files, error);
}

// Links the stages into a program and lets go of them; 0 with the log in error when it fails.
GLuint link(std::initializer_list<GLuint> stages, const std::vector<std::string>& files, std::string& error) {
    GLuint id = glCreateProgram();
    for (GLuint s : stages)
        glAttachShader(id, s);
    glLinkProgram(id);
    for (GLuint s : stages)
        glDeleteShader(s);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = withFile(infoLog(id, glGetProgramiv, glGetProgramInfoLog), files);
        if (error.empty()) error = files[0] + ": the program does not link";
        glDeleteProgram(id);
        return 0;
    }
    return id;
}

}  // namespace

std::string ShaderProgram::readSource(const std::filesystem::path& realPath, const std::string& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(realPath, ec);
    if (ec) throw LoadError(file + ": cannot be read (" + ec.message() + ")");
    if (size > kMaxSourceBytes)
        throw LoadError(file + ": " + std::to_string(size) + " bytes, more than a shader file may hold (" +
                        std::to_string(kMaxSourceBytes) + ")");
    std::ifstream in(realPath, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (const auto nul = text.find('\0'); nul != std::string::npos)
        throw LoadError(file + ": holds a NUL byte (at byte " + std::to_string(nul) + ")");
    return text;
}

ShaderProgram::~ShaderProgram() {
    if (id_) glDeleteProgram(id_);
}

std::unique_ptr<ShaderProgram> ShaderProgram::build(const std::string& source, const std::string& file,
                                                    std::string& error, const ShaderSource::Reader& read) {
    error.clear();
    ShaderState state = ShaderState::parse(source, file, error);
    if (!error.empty()) {
        error.pop_back();
        return nullptr;
    }
    const ShaderSource::Reader none = [](const std::string&) { return std::optional<std::string>(); };
    std::optional<ShaderSource> expanded = ShaderSource::expand(source, file, read ? read : none, error);
    if (!expanded) return nullptr;
    GLuint vs = compile(GL_VERTEX_SHADER, expanded->text, expanded->files, error);
    if (!vs) return nullptr;
    GLuint gs = 0;
    if (state.geometry) {
        gs = compile(GL_GEOMETRY_SHADER, expanded->text, expanded->files, error);
        if (!gs) {
            glDeleteShader(vs);
            return nullptr;
        }
    }
    GLuint fs = compile(GL_FRAGMENT_SHADER, expanded->text, expanded->files, error);
    if (!fs) {
        glDeleteShader(vs);
        if (gs) glDeleteShader(gs);
        return nullptr;
    }
    const GLuint id =
        gs ? link({vs, gs, fs}, expanded->files, error) : link({vs, fs}, expanded->files, error);
    if (!id) return nullptr;
    std::unique_ptr<ShaderProgram> p(new ShaderProgram());
    p->id_ = id;
    p->file_ = file;
    p->state_ = state;
    p->reflect();
    return p;
}

unsigned ShaderProgram::buildKernel(const std::string& source, const std::string& kernel,
                                    const std::string& file, std::string& error) {
    error.clear();
    const std::string head =
        "#version 430 core\n#define KERNEL_" + kernel + "\n#define " + kernel + " main\n";
    GLuint cs = compileWith(GL_COMPUTE_SHADER, head, source, {file}, error);
    if (!cs) return 0;
    return link({cs}, {file}, error);
}

void ShaderProgram::reflect() {
    auto loc = [&](const char* name) { return glGetUniformLocation(id_, name); };
    engine_.model = loc("u_model");
    engine_.normalMatrix = loc("u_normalMatrix");
    engine_.portalTex = loc("u_portalTex");
    engine_.fade = loc("u_fade");
    engine_.atlas = loc("u_atlas");

    GLint count = 0;
    glGetProgramiv(id_, GL_ACTIVE_UNIFORMS, &count);
    int unit = 1;  // unit 0 is kept for the engine's own textures (portal view, font atlas)
    glUseProgram(id_);
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id_, static_cast<GLuint>(i), sizeof name, &len, &size, &type, name);
        std::string n(name, static_cast<size_t>(len));
        if (n.empty() || n[0] != '_' || n.ends_with("_ST")) continue;
        // Arrays of matrices or vectors are the run's global arrays (ShaderGlobals), set by name.
        if (n.ends_with("[0]") && (type == GL_FLOAT_MAT4 || type == GL_FLOAT_VEC4)) {
            n.resize(n.size() - 3);
            globalArrays_.push_back({n, glGetUniformLocation(id_, name), type, size});
            continue;
        }
        Property p;
        p.name = n;
        p.location = glGetUniformLocation(id_, name);
        p.type = type;
        if (type == GL_SAMPLER_2D) {
            p.unit = unit++;
            glUniform1i(p.location, p.unit);
            p.scaleOffset = glGetUniformLocation(id_, (n + "_ST").c_str());
            p.present = glGetUniformLocation(id_, ("u_has" + n).c_str());
            p.defaultValue = Vec4(1, 1, 0, 0);
        } else if (type == GL_FLOAT || type == GL_FLOAT_VEC2 || type == GL_FLOAT_VEC3 ||
                   type == GL_FLOAT_VEC4) {
            float v[4] = {0, 0, 0, 0};
            glGetUniformfv(id_, p.location, v);
            p.defaultValue = Vec4(v[0], v[1], v[2], v[3]);
        } else {
            continue;  // other types are the shader's own business
        }
        properties_.push_back(std::move(p));
    }
    if (engine_.portalTex >= 0) glUniform1i(engine_.portalTex, 0);
    if (engine_.atlas >= 0) glUniform1i(engine_.atlas, 0);
    glUseProgram(0);
}
