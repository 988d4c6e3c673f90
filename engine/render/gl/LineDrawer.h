#pragma once

#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/render/gl/StreamBuffer.h"

class LineRenderer;
class Material;
class ShaderProgram;
struct GlResources;
struct RenderView;

// Draws a line renderer's points as a strip facing the eye, its width running from the start width to
// the end width along the line; a dissolving beam above the line fades it out.
class LineDrawer {
public:
    explicit LineDrawer(GlResources& gl) : gl_(gl) {}

    // The sphere around the points (the wider end's width added); false for fewer than two points.
    static bool bounds(const LineRenderer& line, Vec3& centre, float& radius);
    void draw(const RenderView& v, ShaderProgram& p, const Material* material, const LineRenderer& line);

private:
    GlResources& gl_;
    std::vector<StreamBuffer::Vertex> vertices_;
};
