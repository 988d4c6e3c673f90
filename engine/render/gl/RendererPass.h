#pragma once

#include <vector>

#include "engine/render/gl/LineDrawer.h"
#include "engine/render/gl/ParticleDrawer.h"
#include "engine/render/gl/SkinnedMeshDrawer.h"

class Material;
class Renderer;
class ShaderProgram;
struct GlResources;
struct RenderView;

// Draws the scene's renderers into a view. collect() gathers the enabled renderers whose bounds the view
// sees into the opaque queue (by program, then near to far) and the transparent queue; the opaque queue
// draws before the portal surfaces, the transparent one after them, far to near. A new kind of renderer
// gets a Kind, its bounds in collect() and its drawing in draw().
class RendererPass {
public:
    explicit RendererPass(GlResources& gl);

    void collect(const RenderView& v);
    void drawOpaque(const RenderView& v);
    void drawTransparent(const RenderView& v);

private:
    enum class Kind { Mesh, Particles, Line };
    struct DrawItem {
        Renderer* renderer = nullptr;
        Kind kind = Kind::Mesh;
        ShaderProgram* program = nullptr;
        Material* material = nullptr;
        float distance = 0.0f;
    };

    void draw(const RenderView& v, const DrawItem& item);

    GlResources& gl_;
    ParticleDrawer particles_;
    LineDrawer lines_;
    SkinnedMeshDrawer skinned_;
    std::vector<DrawItem> opaque_, transparent_;
};
