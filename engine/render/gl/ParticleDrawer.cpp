#include "engine/render/gl/ParticleDrawer.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/render/ParticleSystem.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/RenderView.h"

ParticleDrawer::ParticleDrawer(GlResources& gl) : gl_(gl) {
    const float corners[] = {-0.5f, -0.5f, 0, 0, 0, 0.5f, -0.5f, 0, 1, 0,
                             -0.5f, 0.5f,  0, 0, 1, 0.5f, 0.5f,  0, 1, 1};
    glGenBuffers(1, &quad_);
    glBindBuffer(GL_ARRAY_BUFFER, quad_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glGenBuffers(1, &instances_);
    glGenVertexArrays(2, vao_);
    for (int eyes = 1; eyes <= 2; ++eyes) {
        glBindVertexArray(vao_[eyes - 1]);
        glBindBuffer(GL_ARRAY_BUFFER, quad_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                              reinterpret_cast<void*>(3 * sizeof(float)));
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        const GLsizei stride = 9 * sizeof(float);
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
        glVertexAttribDivisor(3, static_cast<GLuint>(eyes));
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
        glVertexAttribDivisor(4, static_cast<GLuint>(eyes));
        glEnableVertexAttribArray(5);
        glVertexAttribPointer(5, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
        glVertexAttribDivisor(5, static_cast<GLuint>(eyes));
    }
    glBindVertexArray(0);
}

ParticleDrawer::~ParticleDrawer() {
    glDeleteVertexArrays(2, vao_);
    glDeleteBuffers(1, &quad_);
    glDeleteBuffers(1, &instances_);
}

bool ParticleDrawer::bounds(const ParticleSystem& ps, const Mat4& localToWorld, Vec3& centre, float& radius) {
    if (ps.particleCount() == 0) return false;
    Vec3 lo(1e30f), hi(-1e30f);
    float size = 0.0f;
    for (const auto& p : ps.particles()) {
        lo = glm::min(lo, p.position);
        hi = glm::max(hi, p.position);
        size = std::max(size, p.startSize);
    }
    centre = (lo + hi) * 0.5f;
    radius = 0.5f * glm::length(hi - lo);
    if (ps.simulationSpace == ParticleSystemSimulationSpace::Local) {
        centre = Vec3(localToWorld * Vec4(centre, 1.0f));
        radius *= maxScale(localToWorld);
    }
    radius += size;
    return true;
}

void ParticleDrawer::draw(const RenderView& v, ShaderProgram& p, const Material* material,
                          const ParticleSystem& ps, const Mat4& localToWorld) {
    const bool local = ps.simulationSpace == ParticleSystemSimulationSpace::Local;
    instanceData_.clear();
    for (const auto& particle : ps.particles()) {
        Vec3 at = local ? Vec3(localToWorld * Vec4(particle.position, 1.0f)) : particle.position;
        const float life =
            particle.startLifetime > 0.0f ? particle.remainingLifetime / particle.startLifetime : 1.0f;
        instanceData_.insert(instanceData_.end(),
                             {at.x, at.y, at.z, particle.startSize, particle.startColor.r,
                              particle.startColor.g, particle.startColor.b, particle.startColor.a, life});
    }
    gl_.binder.use(p, Mat4(1.0f));
    gl_.binder.applyMaterial(p, material);
    gl_.binder.applyState(p);
    GlState& s = gl_.state;
    s.enable(GL_CULL_FACE, false);
    s.bindVertexArray(vao_[v.eyes() - 1]);
    s.bindArrayBuffer(instances_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)),
                 instanceData_.data(), GL_STREAM_DRAW);
    s.countBufferUpload();
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, ps.particleCount() * v.eyes());
    s.countDraw();
}
