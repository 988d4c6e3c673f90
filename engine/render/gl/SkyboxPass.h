#pragma once

struct GlResources;
struct RenderView;
class Scene;

// Draws the scene's skybox material behind everything: one triangle over the whole view, its shader
// given the inverse of the view's rotation and projection to find each pixel's direction.
class SkyboxPass {
public:
    explicit SkyboxPass(GlResources& gl);
    ~SkyboxPass();
    SkyboxPass(const SkyboxPass&) = delete;
    SkyboxPass& operator=(const SkyboxPass&) = delete;

    void draw(const RenderView& v, Scene& scene);

private:
    GlResources& gl_;
    unsigned vao_ = 0;
};
