#pragma once

#include "engine/render/RenderService.h"

class World;

// The headless renderer: in the render phase of each frame every enabled camera, in scene order, gets its
// beforeRender and afterRender moments; nothing is drawn, so runs stay fast and deterministic. It installs
// the world's GpuCompute as a NullCompute, which keeps count of the dispatches and draws asked of it.
class NullRenderer : public RenderService {
public:
    explicit NullRenderer(World& world, int width = 2560, int height = 720);

    bool draws() const override { return false; }
    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    int drawCalls() const override { return 0; }
    bool captureFrame(const std::filesystem::path& png) override;

private:
    World& world_;
    int width_;
    int height_;
};
