#include "engine/render/gl/ProgramBinder.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/gl/RenderView.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/TextureCache.h"

void ProgramBinder::beginFrame(float time, float ambient) {
    now_ = time;
    ambient_ = ambient;
    lightCount_ = 0;
}

void ProgramBinder::addLight(Vec3 position, Vec3 color, float range) {
    if (lightsFull()) return;
    lightPos_[lightCount_] = position;
    lightColor_[lightCount_] = color;
    lightRange_[lightCount_] = range;
    ++lightCount_;
}

void ProgramBinder::use(ShaderProgram& p, const RenderView& v, const Mat4& model) {
    if (lastProgram_ != &p) {
        glUseProgram(p.id());
        lastProgram_ = &p;
    }
    const auto& e = p.engine();
    if (e.model >= 0) glUniformMatrix4fv(e.model, 1, GL_FALSE, &model[0][0]);
    if (e.normalMatrix >= 0) {
        const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix3fv(e.normalMatrix, 1, GL_FALSE, &n[0][0]);
    }
    if (e.view >= 0) glUniformMatrix4fv(e.view, 1, GL_FALSE, &v.view[0][0]);
    if (e.proj >= 0) glUniformMatrix4fv(e.proj, 1, GL_FALSE, &v.proj[0][0]);
    if (e.cameraPos >= 0) glUniform3fv(e.cameraPos, 1, &v.position[0]);
    if (e.time >= 0) glUniform1f(e.time, now_);
    if (e.ambient >= 0) glUniform1f(e.ambient, ambient_);
    if (e.viewportSize >= 0)
        glUniform2f(e.viewportSize, static_cast<float>(v.width), static_cast<float>(v.height));
    if (e.lightCount >= 0) {
        glUniform1i(e.lightCount, lightCount_);
        if (lightCount_ > 0) {
            if (e.lightPos >= 0) glUniform3fv(e.lightPos, lightCount_, &lightPos_[0][0]);
            if (e.lightColor >= 0) glUniform3fv(e.lightColor, lightCount_, &lightColor_[0][0]);
            if (e.lightRange >= 0) glUniform1fv(e.lightRange, lightCount_, lightRange_);
        }
    }
    if (globals_ && !p.globalArrays().empty()) applyGlobals(p);
}

void ProgramBinder::applyGlobals(const ShaderProgram& p) {
    for (const auto& a : p.globalArrays()) {
        if (a.type == GL_FLOAT_MAT4) {
            const auto values = globals_->matrixArray(a.name);
            const int n = std::min(a.size, static_cast<int>(values.size()));
            if (n > 0) glUniformMatrix4fv(a.location, n, GL_FALSE, &values[0][0][0]);
        } else {
            const auto values = globals_->vectorArray(a.name);
            const int n = std::min(a.size, static_cast<int>(values.size()));
            if (n > 0) glUniform4fv(a.location, n, &values[0][0]);
        }
    }
}

void ProgramBinder::applyMaterial(ShaderProgram& p, const Material* m) {
    for (const auto& prop : p.properties()) {
        if (prop.type == GL_SAMPLER_2D) {
            const Material::Texture* t = nullptr;
            if (m) {
                auto it = m->textures().find(prop.name);
                if (it != m->textures().end()) t = &it->second;
            }
            const bool present = t && (t->made || !t->path.empty());
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(prop.unit));
            glBindTexture(GL_TEXTURE_2D, present ? textures_.get(*t) : textures_.white());
            if (prop.scaleOffset >= 0) {
                const Vec4 st = t ? Vec4(t->scale, t->offset) : Vec4(1, 1, 0, 0);
                glUniform4fv(prop.scaleOffset, 1, &st[0]);
            }
            if (prop.present >= 0) glUniform1i(prop.present, present ? 1 : 0);
            continue;
        }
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
    }
}

void ProgramBinder::applyState(const ShaderProgram& p) {
    const ShaderState& s = p.state();
    if (s.blend == ShaderState::Blend::Off) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        if (s.blend == ShaderState::Blend::Alpha)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    }
    if (s.ztest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(s.zwrite ? GL_TRUE : GL_FALSE);
    if (s.cull == ShaderState::Cull::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(s.cull == ShaderState::Cull::Back ? GL_BACK : GL_FRONT);
    }
}
