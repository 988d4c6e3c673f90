#pragma once

#include "engine/render/gl/FrameBuffer.h"

struct GlResources;

// The post-processing of a camera whose renderPostProcessing is on: a glow. The parts of its picture
// brighter than a threshold are taken at a quarter of its size, blurred both ways and added back onto the
// picture, so that bright things bloom and a bright scene looks brighter still.
class GlowPass {
public:
    static constexpr float kThreshold = 0.7f;
    static constexpr float kIntensity = 0.8f;
    static constexpr int kDownscale = 4;

    explicit GlowPass(GlResources& gl);
    ~GlowPass();
    GlowPass(const GlowPass&) = delete;
    GlowPass& operator=(const GlowPass&) = delete;

    // Adds the glow onto the picture; the picture is bound for drawing again afterwards.
    void apply(FrameBuffer& picture);

private:
    void fullScreen(const char* shader, unsigned source, FrameBuffer* target, int width, int height, float x,
                    float y);

    GlResources& gl_;
    FrameBuffer bright_, blurred_;
    unsigned vao_ = 0;
};
