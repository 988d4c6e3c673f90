#include "engine/render/gl/ProgramBinder.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/gl/GlState.h"
#include "engine/render/gl/RenderView.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/TextureCache.h"

namespace {

// The uniform block "StillroomFrame" of every program (std140).
struct FrameBlock {
    Mat4 view[2];
    Mat4 proj[2];
    Mat4 invViewProj[2];  // of the view's rotation only: the sky's directions
    Vec4 eyePos[2];
    Vec4 lightPos[ProgramBinder::kMaxLights];
    Vec4 lightColor[ProgramBinder::kMaxLights];
    Vec4 target;  // the picture's width and height, the eyes drawn at once, the time
    Vec4 scene;   // the ambient intensity, the number of lights
};
static_assert(sizeof(FrameBlock) == 704, "the block's layout is std140's");

// A material the program's own defaults stand for.
const Material* const kDefaults = nullptr;

}  // namespace

ProgramBinder::ProgramBinder(TextureCache& textures, GlState& state) : textures_(textures), state_(state) {
    glGenBuffers(1, &block_);
    glBindBuffer(GL_UNIFORM_BUFFER, block_);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameBlock), nullptr, GL_DYNAMIC_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, kFrameBlockBinding, block_);
}

ProgramBinder::~ProgramBinder() {
    glDeleteBuffers(1, &block_);
}

void ProgramBinder::beginFrame(float time, float ambient) {
    now_ = time;
    ambient_ = ambient;
    lightCount_ = 0;
}

void ProgramBinder::addLight(Vec3 position, Vec3 color, float range) {
    if (lightsFull()) return;
    lightPos_[lightCount_] = Vec4(position, range);
    lightColor_[lightCount_] = Vec4(color, 0.0f);
    ++lightCount_;
}

void ProgramBinder::setView(const RenderView& v, int x) {
    FrameBlock b;
    for (int eye = 0; eye < 2; ++eye) {
        const RenderView& e = eye == 1 && v.right ? *v.right : v;
        Mat4 rotationOnly = e.view;
        rotationOnly[3] = Vec4(0, 0, 0, 1);
        b.view[eye] = e.view;
        b.proj[eye] = e.proj;
        b.invViewProj[eye] = glm::inverse(e.proj * rotationOnly);
        b.eyePos[eye] = Vec4(e.position, 1.0f);
    }
    for (int i = 0; i < kMaxLights; ++i) {
        b.lightPos[i] = i < lightCount_ ? lightPos_[i] : Vec4(0.0f);
        b.lightColor[i] = i < lightCount_ ? lightColor_[i] : Vec4(0.0f);
    }
    b.target = Vec4(static_cast<float>(v.targetWidth()), static_cast<float>(v.height),
                    static_cast<float>(v.eyes()), now_);
    b.scene = Vec4(ambient_, static_cast<float>(lightCount_), 0.0f, 0.0f);
    glBindBuffer(GL_UNIFORM_BUFFER, block_);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof b, &b);
    state_.countBufferUpload();
    state_.viewport(x, 0, v.targetWidth(), v.height);
    state_.enable(GL_CLIP_DISTANCE0, v.eyes() > 1);
    applied_.clear();
}

void ProgramBinder::use(ShaderProgram& p, const Mat4& model) {
    state_.useProgram(p.id());
    const auto& e = p.engine();
    if (e.model >= 0) {
        glUniformMatrix4fv(e.model, 1, GL_FALSE, &model[0][0]);
        state_.countUniforms();
    }
    if (e.normalMatrix >= 0) {
        const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix3fv(e.normalMatrix, 1, GL_FALSE, &n[0][0]);
        state_.countUniforms();
    }
    if (globals_ && !p.globalArrays().empty()) applyGlobals(p);
}

void ProgramBinder::applyGlobals(const ShaderProgram& p) {
    for (const auto& a : p.globalArrays()) {
        if (a.type == GL_FLOAT_MAT4) {
            const auto values = globals_->matrixArray(a.name);
            const int n = std::min(a.size, static_cast<int>(values.size()));
            if (n > 0) glUniformMatrix4fv(a.location, n, GL_FALSE, &values[0][0][0]);
            if (n > 0) state_.countUniforms();
        } else {
            const auto values = globals_->vectorArray(a.name);
            const int n = std::min(a.size, static_cast<int>(values.size()));
            if (n > 0) glUniform4fv(a.location, n, &values[0][0]);
            if (n > 0) state_.countUniforms();
        }
    }
}

void ProgramBinder::applyMaterial(ShaderProgram& p, const Material* m) {
    auto known = applied_.find(&p);
    const bool held = known != applied_.end() && known->second == (m ? m : kDefaults);
    for (const auto& prop : p.properties()) {
        if (prop.type == GL_SAMPLER_2D) {
            const Material::Texture* t = nullptr;
            if (m) {
                auto it = m->textures().find(prop.name);
                if (it != m->textures().end()) t = &it->second;
            }
            const bool present = t && (t->made || !t->path.empty());
            state_.bindTexture(prop.unit, present ? textures_.get(*t) : textures_.white());
            if (held) continue;
            if (prop.scaleOffset >= 0) {
                const Vec4 st = t ? Vec4(t->scale, t->offset) : Vec4(1, 1, 0, 0);
                glUniform4fv(prop.scaleOffset, 1, &st[0]);
                state_.countUniforms();
            }
            if (prop.present >= 0) {
                glUniform1i(prop.present, present ? 1 : 0);
                state_.countUniforms();
            }
            continue;
        }
        if (held) continue;
        Vec4 value = prop.defaultValue;
        if (m) {
            if (m->hasVector(prop.name))
                value = m->getVector(prop.name);
            else if (m->hasFloat(prop.name))
                value = Vec4(m->getFloat(prop.name));
        }
        switch (prop.type) {
            case GL_FLOAT:
                glUniform1f(prop.location, value.x);
                break;
            case GL_FLOAT_VEC2:
                glUniform2f(prop.location, value.x, value.y);
                break;
            case GL_FLOAT_VEC3:
                glUniform3f(prop.location, value.x, value.y, value.z);
                break;
            default:
                glUniform4fv(prop.location, 1, &value[0]);
                break;
        }
        state_.countUniforms();
    }
    applied_[&p] = m ? m : kDefaults;
}

void ProgramBinder::applyState(const ShaderProgram& p) {
    const ShaderState& s = p.state();
    state_.enable(GL_BLEND, s.blend != ShaderState::Blend::Off);
    if (s.blend == ShaderState::Blend::Alpha)
        state_.blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else if (s.blend == ShaderState::Blend::Additive)
        state_.blendFunc(GL_SRC_ALPHA, GL_ONE, GL_SRC_ALPHA, GL_ONE);
    state_.enable(GL_DEPTH_TEST, s.ztest);
    state_.depthFunc(GL_LEQUAL);
    state_.depthMask(s.zwrite);
    state_.enable(GL_CULL_FACE, s.cull != ShaderState::Cull::Off);
    if (s.cull != ShaderState::Cull::Off)
        state_.cullFace(s.cull == ShaderState::Cull::Back ? GL_BACK : GL_FRONT);
}
