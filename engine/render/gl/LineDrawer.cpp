#include "engine/render/gl/LineDrawer.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/DissolvingBeam.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/RenderView.h"

bool LineDrawer::bounds(const LineRenderer& line, Vec3& centre, float& radius) {
    if (line.positionCount() < 2) return false;
    Vec3 lo(1e30f), hi(-1e30f);
    for (const Vec3& p : line.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    centre = (lo + hi) * 0.5f;
    radius = 0.5f * glm::length(hi - lo) + std::max(line.startWidth, line.endWidth);
    return true;
}

void LineDrawer::draw(const RenderView& v, ShaderProgram& p, const Material* material,
                      const LineRenderer& line) {
    const auto& pts = line.positions;
    float total = 0.0f;
    for (size_t i = 1; i < pts.size(); ++i)
        total += glm::distance(pts[i - 1], pts[i]);
    // A dissolving beam fades its line out.
    const auto* beam = line.getComponentInParent<DissolvingBeam>();
    const Color tint(1.0f, 1.0f, 1.0f, beam ? 1.0f - beam->dissolve() : 1.0f);
    vertices_.clear();
    // Facing the eye, or the point between the eyes when both are drawn at once.
    const Vec3 eye = v.right ? (v.position + v.right->position) * 0.5f : v.position;
    float along = 0.0f;
    for (size_t i = 0; i < pts.size(); ++i) {
        if (i > 0) along += glm::distance(pts[i - 1], pts[i]);
        Vec3 dir = i + 1 < pts.size() ? pts[i + 1] - pts[i] : pts[i] - pts[i - 1];
        if (i > 0 && i + 1 < pts.size()) dir = pts[i + 1] - pts[i - 1];
        const float u = total > 0.0f ? along / total : 0.0f;
        const float width = line.startWidth + (line.endWidth - line.startWidth) * u;
        // Across the line, facing the eye.
        Vec3 side = glm::cross(dir, eye - pts[i]);
        const float len = glm::length(side);
        side = len > 1e-6f ? side / len * (width * 0.5f) : Vec3(width * 0.5f, 0, 0);
        vertices_.push_back({pts[i] - side, Vec2(u, 0.0f), tint});
        vertices_.push_back({pts[i] + side, Vec2(u, 1.0f), tint});
    }
    gl_.binder.use(p, Mat4(1.0f));
    gl_.binder.applyMaterial(p, material);
    gl_.binder.applyState(p);
    gl_.state.enable(GL_CULL_FACE, false);
    gl_.stream.draw(gl_.state, vertices_, GL_TRIANGLE_STRIP, v.eyes());
}
