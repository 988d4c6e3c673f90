#include "engine/render/gl/GlCompute.h"

#include <epoxy/gl.h>

#include "engine/core/Logger.h"
#include "engine/core/World.h"
#include "engine/render/ComputeBuffer.h"
#include "engine/render/Material.h"
#include "engine/render/Texture3D.h"
#include "engine/render/gl/FrameBuffer.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/GlStorage.h"
#include "engine/render/gl/ShaderProgram.h"

namespace {

// The resource's GL copy, made when it has none.
GlStorage& storageOf(const GpuResource& resource, GlStorage::Kind kind, const std::shared_ptr<bool>& alive) {
    if (auto* s = dynamic_cast<GlStorage*>(resource.gpu())) return *s;
    auto made = std::make_unique<GlStorage>(kind, alive);
    GlStorage& s = *made;
    s.uploaded = 0;
    resource.setGpu(std::move(made));
    return s;
}

}  // namespace

GlCompute::GlCompute(World& world, GlResources& gl) : world_(world), gl_(gl) {
    glGenVertexArrays(1, &emptyVao_);
}

GlCompute::~GlCompute() {
    release();
}

void GlCompute::release() {
    if (!*alive_) return;
    for (auto& [shader, k] : kernels_)
        for (unsigned p : k.programs)
            if (p) glDeleteProgram(p);
    kernels_.clear();
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    emptyVao_ = 0;
    *alive_ = false;
}

unsigned GlCompute::kernelProgram(ComputeShader& shader, int kernel) {
    Kernels& k = kernels_[&shader];
    if (k.shader.get() != &shader) {
        // A shader first seen, or a new one at the address of one that is gone.
        for (unsigned p : k.programs)
            if (p) glDeleteProgram(p);
        k.shader = &shader;
        k.programs.assign(shader.kernels().size(), 0);
        k.tried.assign(shader.kernels().size(), false);
    }
    const auto i = static_cast<size_t>(kernel);
    if (!k.tried[i]) {
        k.tried[i] = true;
        std::string error;
        const std::string file = shader.path.empty() ? std::string("compute shader") : shader.path;
        k.programs[i] = ShaderProgram::buildKernel(shader.source(), shader.kernels()[i].name, file, error);
        if (!k.programs[i]) world_.log().error("kernel " + shader.kernels()[i].name + ": " + error);
    }
    return k.programs[i];
}

unsigned GlCompute::bufferFor(const ComputeBuffer& buffer) {
    GlStorage& s = storageOf(buffer, GlStorage::Kind::Buffer, alive_);
    if (s.uploaded != buffer.version()) {
        glBindBuffer(GL_SHADER_STORAGE_BUFFER, s.id());
        glBufferData(GL_SHADER_STORAGE_BUFFER, static_cast<GLsizeiptr>(buffer.cpuData().size()),
                     buffer.cpuData().data(), GL_DYNAMIC_COPY);
        glBindBuffer(GL_SHADER_STORAGE_BUFFER, 0);
        s.uploaded = buffer.version();
    }
    return s.id();
}

unsigned GlCompute::textureFor(const Texture3D& texture) {
    GlStorage& s = storageOf(texture, GlStorage::Kind::Texture3D, alive_);
    if (s.uploaded != texture.version()) {
        glBindTexture(GL_TEXTURE_3D, s.id());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA8, texture.width, texture.height, texture.depth(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture.bytes().data());
        // A new volume samples bilinearly and repeats, without mipmaps.
        glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_REPEAT);
        s.uploaded = texture.version();
    }
    return s.id();
}

void GlCompute::bindBuffer(unsigned program, const std::string& block, const ComputeBuffer& buffer,
                           unsigned& binding) {
    const GLuint index = glGetProgramResourceIndex(program, GL_SHADER_STORAGE_BLOCK, block.c_str());
    if (index == GL_INVALID_INDEX || buffer.released() || buffer.count() == 0) return;
    glShaderStorageBlockBinding(program, index, binding);
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, binding, bufferFor(buffer));
    ++binding;
}

void GlCompute::dispatch(ComputeShader& shader, int kernel, int groupsX, int groupsY, int groupsZ) {
    if (!*alive_ || kernel < 0 || kernel >= static_cast<int>(shader.kernels().size())) return;
    if (groupsX < 1 || groupsY < 1 || groupsZ < 1) return;
    const unsigned program = kernelProgram(shader, kernel);
    if (!program) return;
    glUseProgram(program);
    gl_.state.invalidate();  // a kernel binds a program and textures of its own
    for (const auto& [name, value] : shader.floats()) {
        const GLint loc = glGetUniformLocation(program, name.c_str());
        if (loc >= 0) glUniform1f(loc, value);
    }
    for (const auto& [name, value] : shader.vectors()) {
        const GLint loc = glGetUniformLocation(program, name.c_str());
        if (loc >= 0) glUniform4fv(loc, 1, &value[0]);
    }
    const ComputeShader::Kernel& k = shader.kernels()[static_cast<size_t>(kernel)];
    unsigned binding = 0;
    for (const auto& [name, buffer] : k.buffers)
        if (buffer) bindBuffer(program, name, *buffer, binding);
    int unit = 0;
    for (const auto& [name, texture] : k.textures) {
        const GLint loc = glGetUniformLocation(program, name.c_str());
        if (loc < 0) continue;
        const auto* volume = dynamic_cast<const Texture3D*>(texture.get());
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_3D, volume ? textureFor(*volume) : 0);
        glUniform1i(loc, unit);
        ++unit;
    }
    GLint most = 65535;
    glGetIntegeri_v(GL_MAX_COMPUTE_WORK_GROUP_COUNT, 0, &most);
    glDispatchCompute(static_cast<GLuint>(std::min(groupsX, most)), static_cast<GLuint>(groupsY),
                      static_cast<GLuint>(groupsZ));
    // What the kernel wrote is what the next draw or read sees.
    glMemoryBarrier(GL_SHADER_STORAGE_BARRIER_BIT | GL_BUFFER_UPDATE_BARRIER_BIT);
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(0);
    ++dispatches_;
}

void GlCompute::finish() const {
    if (*alive_) glFinish();
}

void GlCompute::beginCamera(std::span<const Target> targets) {
    targetCount_ = static_cast<int>(std::min(targets.size(), targets_.size()));
    for (int i = 0; i < targetCount_; ++i)
        targets_[static_cast<size_t>(i)] = targets[static_cast<size_t>(i)];
}

void GlCompute::drawProceduralPoints(Material& material, int /*pass*/, int vertexCount, int instanceCount) {
    if (!*alive_ || targetCount_ == 0 || vertexCount < 1 || instanceCount < 1) return;
    ShaderProgram* p = gl_.programs.get(material.shader);
    if (!p || p == gl_.programs.error()) return;
    const GLint eyeIndex = glGetUniformLocation(p->id(), "u_eyeIndex");
    for (int i = 0; i < targetCount_; ++i) {
        const Target& t = targets_[static_cast<size_t>(i)];
        gl_.state.bindFramebuffer(t.picture->fbo());
        gl_.binder.setView(t.view, t.x);
        gl_.binder.use(*p, Mat4(1.0f));
        gl_.binder.applyMaterial(*p, &material);
        gl_.binder.applyState(*p);
        for (const auto& [name, m] : material.matrices()) {
            const GLint loc = glGetUniformLocation(p->id(), name.c_str());
            if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, &m[0][0]);
        }
        if (eyeIndex >= 0) glUniform1i(eyeIndex, t.eye);
        unsigned binding = 0;
        for (const auto& [name, buffer] : material.buffers())
            if (buffer) bindBuffer(p->id(), name, *buffer, binding);
        gl_.state.bindVertexArray(emptyVao_);
        glDrawArraysInstanced(GL_POINTS, 0, vertexCount, instanceCount);
        gl_.state.countDraw();
    }
}
