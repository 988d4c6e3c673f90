#pragma once

#include <vector>

#include "engine/math/MathTypes.h"

class GlState;

// Vertices made on the CPU each draw (lines, labels, rectangles, the reticle): one vertex array whose
// buffer is filled anew for every draw.
class StreamBuffer {
public:
    struct Vertex {
        Vec3 position;
        Vec2 uv;  // below 0: a solid colour for the label shader
        Color color;
    };

    StreamBuffer();
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    // Uploads the vertices and draws them with the program in use (mode: GL_TRIANGLES, ...), once per eye.
    void draw(GlState& state, const std::vector<Vertex>& vertices, unsigned mode, int eyes);

private:
    unsigned vao_ = 0, vbo_ = 0;
};
