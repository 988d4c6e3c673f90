#pragma once

#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "engine/math/MathTypes.h"
#include "engine/render/Renderer.h"

// A line through world-space points, drawn as a strip facing the camera whose width runs from startWidth
// at the first point to endWidth at the last; its material's texture scales stretch the textures along it.
class LineRenderer : public Renderer {
public:
    std::vector<Vec3> positions;
    float startWidth = 0.1f;
    float endWidth = 0.1f;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Sets one point; an index outside the line is ignored.
    void setPosition(int index, Vec3 p) {
        if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
    }
    Vec3 getPosition(int index) const {
        return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vec3(0.0f);
    }

    static void describe(TypeBuilder<LineRenderer>& t) {
        t.field("positions", &LineRenderer::positions)
            .field("startWidth", &LineRenderer::startWidth)
            .field("endWidth", &LineRenderer::endWidth)
            .property("material", &Renderer::materialAsset, &Renderer::setSharedMaterial);
    }
};
