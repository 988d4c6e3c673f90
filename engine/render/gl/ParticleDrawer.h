#pragma once

#include <vector>

#include "engine/math/MathTypes.h"

class Material;
class ParticleSystem;
class ShaderProgram;
struct GlResources;
struct RenderView;

// Draws a particle system's live particles as camera-facing quads: one corner quad instanced once per
// particle (and eye), each instance its centre and size, colour and the fraction of its life left.
class ParticleDrawer {
public:
    explicit ParticleDrawer(GlResources& gl);
    ~ParticleDrawer();
    ParticleDrawer(const ParticleDrawer&) = delete;
    ParticleDrawer& operator=(const ParticleDrawer&) = delete;

    // The world-space sphere around the live particles (their size added); false when there are none.
    static bool bounds(const ParticleSystem& ps, const Mat4& localToWorld, Vec3& centre, float& radius);
    void draw(const RenderView& v, ShaderProgram& p, const Material* material, const ParticleSystem& ps,
              const Mat4& localToWorld);

private:
    GlResources& gl_;
    // One vertex array per number of eyes a draw covers: a particle's data stands for that many instances.
    unsigned vao_[2] = {0, 0};
    unsigned quad_ = 0, instances_ = 0;
    std::vector<float> instanceData_;
};
