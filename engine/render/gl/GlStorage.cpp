#include "engine/render/gl/GlStorage.h"

#include <epoxy/gl.h>

GlStorage::GlStorage(Kind kind, std::weak_ptr<bool> contextAlive)
    : kind_(kind), alive_(std::move(contextAlive)) {
    if (kind_ == Kind::Buffer)
        glGenBuffers(1, &id_);
    else
        glGenTextures(1, &id_);
}

GlStorage::~GlStorage() {
    const auto alive = alive_.lock();
    if (!alive || !*alive) return;
    if (kind_ == Kind::Buffer)
        glDeleteBuffers(1, &id_);
    else
        glDeleteTextures(1, &id_);
}

bool GlStorage::read(void* out, std::size_t bytes) const {
    const auto alive = alive_.lock();
    if (kind_ != Kind::Buffer || !alive || !*alive) return false;
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, id_);
    glGetBufferSubData(GL_SHADER_STORAGE_BUFFER, 0, static_cast<GLsizeiptr>(bytes), out);
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, 0);
    return true;
}
