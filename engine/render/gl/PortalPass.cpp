#include "engine/render/gl/PortalPass.h"

#include <epoxy/gl.h>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/PortalSurface.h"
#include "engine/render/RenderScene.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/RenderView.h"
#include "engine/render/gl/ShaderProgram.h"

namespace {

// Replaces the near plane of a projection by a plane given in view space (OpenGL's), so that nothing on
// the near side of a portal's partner is drawn into the view through it.
Mat4 obliqueNear(Mat4 proj, Vec4 plane) {
    Vec4 q = glm::inverse(proj) * Vec4(plane.x > 0   ? 1.0f
                                       : plane.x < 0 ? -1.0f
                                                     : 0.0f,
                                       plane.y > 0   ? 1.0f
                                       : plane.y < 0 ? -1.0f
                                                     : 0.0f,
                                       1.0f, 1.0f);
    Vec4 c = plane * (2.0f / glm::dot(plane, q));
    // Third row = c - fourth row.
    proj[0][2] = c.x - proj[0][3];
    proj[1][2] = c.y - proj[1][3];
    proj[2][2] = c.z - proj[2][3];
    proj[3][2] = c.w - proj[3][3];
    return proj;
}

}  // namespace

PortalPass::PortalPass(GlResources& gl) : gl_(gl), quad_(Mesh::makePrimitive(PrimitiveType::Quad)) {
}

PortalPass::~PortalPass() = default;

void PortalPass::drawViews(const RenderView& v, Scene& scene, int eye, const DrawView& drawView) {
    RenderScene* rs = gl_.world.service<RenderScene>();
    if (!rs) return;
    GLint outer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &outer);
    rs->portals().forEach([&](PortalSurface& p) {
        if (!p.isActiveAndEnabled() || !p.partner) return;
        const Transform& here = p.transform();
        const float maxD = p.maxRenderingDistance;
        const float d = glm::distance(v.position, here.position());
        const float radius = 0.75f * maxScale(here.localToWorldMatrix());
        if (maxD <= 0.0f || d > maxD || radius <= 0.0f || !v.visible(here.position(), radius)) return;
        const Transform& there = p.partner->transform();
        const Mat4 throughPortal = poseMatrix(there.position(), there.rotation()) *
                                   glm::inverse(poseMatrix(here.position(), here.rotation()));
        // The eye placed relative to the partner as it stands relative to this surface; only what lies
        // beyond the partner's plane, seen from the moved eye, is drawn.
        auto moved = [&](const RenderView& e) {
            RenderView pv =
                RenderView::make(throughPortal * glm::inverse(kFlipZ * e.view), e.proj, e.width, e.height);
            Vec3 n = there.forward();
            if (glm::dot(n, pv.position - there.position()) > 0.0f) n = -n;
            Vec4 planeWorld(n, -glm::dot(n, there.position()));
            Vec4 planeView = glm::transpose(glm::inverse(pv.view)) * planeWorld;
            if (planeView.w < 0.0f) pv.proj = obliqueNear(e.proj, planeView);
            pv.cullingMask = e.cullingMask;
            return pv;
        };
        RenderView pv = moved(v);
        RenderView right;
        if (v.right) {
            right = moved(*v.right);
            pv.right = &right;
        }
        auto& fb = views_[{&p, eye}];
        if (!fb) fb = std::make_unique<FrameBuffer>();
        if (fb->resize(v.targetWidth(), v.height)) gl_.state.invalidate();
        gl_.state.bindFramebuffer(fb->fbo());
        drawView(pv, scene, eye);
    });
    gl_.state.bindFramebuffer(static_cast<GLuint>(outer));
}

void PortalPass::drawSurfaces(const RenderView& v, int eye) {
    ShaderProgram* portal = gl_.programs.get("Stillroom/Portal");
    RenderScene* rs = gl_.world.service<RenderScene>();
    if (!rs) return;
    rs->portals().forEach([&](PortalSurface& p) {
        auto it = views_.find({&p, eye});
        if (it == views_.end() || !p.isActiveAndEnabled() || !p.partner) return;
        const Mat4& model = p.transform().localToWorldMatrix();
        const float d = glm::distance(v.position, p.transform().position());
        const float maxD = p.maxRenderingDistance;
        if (maxD <= 0.0f || d > maxD) return;
        // Full within half the maximum distance, fading out to nothing at it.
        const float fade = 1.0f - glm::smoothstep(0.5f * maxD, maxD, d);
        gl_.binder.use(*portal, model);
        gl_.binder.applyMaterial(*portal, nullptr);
        gl_.binder.applyState(*portal);
        GlState& s = gl_.state;
        s.enable(GL_CULL_FACE, false);
        s.bindTexture(0, it->second->color());
        if (portal->engine().fade >= 0) {
            glUniform1f(portal->engine().fade, fade);
            s.countUniforms();
        }
        MeshCache::GpuMesh* q = gl_.meshes.get(*quad_);
        s.bindVertexArray(q->vao);
        glDrawElementsInstanced(GL_TRIANGLES, q->count, GL_UNSIGNED_INT, nullptr, v.eyes());
        s.countDraw();
    });
}
