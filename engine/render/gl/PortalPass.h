#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "engine/render/gl/FrameBuffer.h"

class Mesh;
class PortalSurface;
class Scene;
struct GlResources;
struct RenderView;

// Portal surfaces: each enabled surface within its maximum distance and in view gets, per eye, a picture
// of what lies beyond its partner, seen from the eye moved to the partner as it stands to this surface
// (only what is past the partner's plane: an oblique near plane). The surfaces then draw those
// pictures, fading out towards their maximum distance.
class PortalPass {
public:
    // Draws a view of the scene into the framebuffer bound, without portals of its own.
    using DrawView = std::function<void(RenderView& v, Scene& scene, int eye)>;

    explicit PortalPass(GlResources& gl);
    ~PortalPass();

    // Draws the portal pictures for the view (leaving the view's framebuffer bound).
    void drawViews(const RenderView& v, Scene& scene, int eye, const DrawView& drawView);
    // Draws the surfaces that have a picture for this eye.
    void drawSurfaces(const RenderView& v, int eye);

private:
    GlResources& gl_;
    std::map<std::pair<const PortalSurface*, int>, std::unique_ptr<FrameBuffer>> views_;
    std::unique_ptr<Mesh> quad_;
};
