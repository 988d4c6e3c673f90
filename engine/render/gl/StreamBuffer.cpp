#include "engine/render/gl/StreamBuffer.h"

#include <epoxy/gl.h>

#include <cstddef>

#include "engine/render/gl/GlState.h"

StreamBuffer::StreamBuffer() {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

StreamBuffer::~StreamBuffer() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
}

void StreamBuffer::draw(GlState& state, const std::vector<Vertex>& vertices, unsigned mode, int eyes) {
    state.bindVertexArray(vao_);
    state.bindArrayBuffer(vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    state.countBufferUpload();
    glDrawArraysInstanced(mode, 0, static_cast<GLsizei>(vertices.size()), eyes);
    state.countDraw();
}
