#include "engine/render/gl/RendererPass.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/RenderView.h"
#include "engine/render/gl/ShaderProgram.h"

RendererPass::RendererPass(GlResources& gl) : gl_(gl), particles_(gl), lines_(gl), skinned_(gl) {
    opaque_.reserve(256);
    transparent_.reserve(256);
}

void RendererPass::collect(const RenderView& v) {
    opaque_.clear();
    transparent_.clear();
    RenderScene* rs = gl_.world.service<RenderScene>();
    if (!rs) return;
    rs->renderers().forEach([&](Renderer& r) {
        if (!r.isActiveAndEnabled()) return;
        const int layer = r.gameObject().layer();
        if (layer < 0 || layer >= 32 || !((v.cullingMask >> layer) & 1u)) return;
        DrawItem item;
        item.renderer = &r;
        item.material = r.sharedMaterial();
        Vec3 centre = r.transform().position();
        float radius = 0.0f;
        if (auto* mr = dynamic_cast<MeshRenderer*>(&r)) {
            if (!mr->mesh) return;
            const Mat4& m = r.transform().localToWorldMatrix();
            centre = Vec3(m * Vec4(mr->mesh->boundsCenter, 1.0f));
            radius = 0.5f * glm::length(mr->mesh->boundsSize) * maxScale(m);
            item.kind = Kind::Mesh;
        } else if (auto* pr = dynamic_cast<ParticleSystemRenderer*>(&r)) {
            auto* ps = pr->gameObject().findComponent<ParticleSystem>();
            if (!ps || !ParticleDrawer::bounds(*ps, r.transform().localToWorldMatrix(), centre, radius))
                return;
            item.kind = Kind::Particles;
        } else if (auto* lr = dynamic_cast<LineRenderer*>(&r)) {
            if (!LineDrawer::bounds(*lr, centre, radius)) return;
            item.kind = Kind::Line;
        } else {
            return;
        }
        if (!v.visible(centre, radius)) return;
        item.program = item.material ? gl_.programs.get(item.material->shader) : gl_.programs.error();
        item.distance = glm::distance(v.position, centre);
        (item.program->state().transparent ? transparent_ : opaque_).push_back(item);
    });
    // Opaque draws by program, then material (each switch costs uploads), then near to far.
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.program != b.program) return a.program < b.program;
        if (a.material != b.material) return a.material < b.material;
        return a.distance < b.distance;
    });
}

void RendererPass::drawOpaque(const RenderView& v) {
    for (const DrawItem& item : opaque_)
        draw(v, item);
}

void RendererPass::drawTransparent(const RenderView& v) {
    // Far to near, and in scene order at equal distances.
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    for (const DrawItem& item : transparent_)
        draw(v, item);
}

void RendererPass::draw(const RenderView& v, const DrawItem& item) {
    ShaderProgram& p = *item.program;
    Renderer& r = *item.renderer;
    switch (item.kind) {
        case Kind::Mesh: {
            auto& mr = static_cast<MeshRenderer&>(r);
            if (auto* sk = dynamic_cast<SkinnedMeshRenderer*>(&mr); sk && mr.mesh->skinned()) {
                skinned_.draw(v, p, item.material, *sk);
                break;
            }
            MeshCache::GpuMesh* g = gl_.meshes.get(*mr.mesh);
            if (!g) return;
            gl_.binder.use(p, r.transform().localToWorldMatrix());
            gl_.binder.applyMaterial(p, item.material);
            gl_.binder.applyState(p);
            gl_.state.bindVertexArray(g->vao);
            glDrawElementsInstanced(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr, v.eyes());
            gl_.state.countDraw();
            break;
        }
        case Kind::Particles: {
            auto* ps = r.gameObject().findComponent<ParticleSystem>();
            if (!ps) return;
            particles_.draw(v, p, item.material, *ps, r.transform().localToWorldMatrix());
            break;
        }
        case Kind::Line:
            lines_.draw(v, p, item.material, static_cast<LineRenderer&>(r));
            break;
    }
}
