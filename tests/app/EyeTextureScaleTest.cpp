// The display's eye-texture resolution scale, as a user sees it: the eyes are drawn at that share of the
// picture's resolution, then stretched over their half of it, so a hard edge spreads over as many
// pixels as one drawn pixel covers.
#include <gtest/gtest.h>

#include "app/Startup.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/render/RenderService.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/xr/StereoDisplay.h"

namespace {

// A stereo head and, ahead of it, a large quad whose left edge runs down the middle of each eye.
const char* kEdgeScene = R"({"objects": [
    {"name": "Head", "tag": "MainCamera", "position": [0, 1.6, 0],
     "components": [{"type": "Camera", "stereo": true, "fieldOfView": 60}]},
    {"name": "Wall", "position": [5.032, 1.6, 10], "scale": [10, 10, 1],
     "components": [{"type": "MeshRenderer", "mesh": "primitive:quad", "material": "materials/hand-ray.json"}]}]})";

// The pixels between dark and bright on a row of the left eye (a quarter of the way up, clear of the
// reticle): the width of the edge.
int edgeWidth(float scale) {
    StartOptions start;
    start.backends.renderer = Backend::Real;
    start.render.eyeWidth = 320;
    start.render.eyeHeight = 240;
    std::unique_ptr<World> world = startWorld(std::move(start));
    world->service<StereoDisplay>()->setEyeTextureResolutionScale(scale);
    world->scenes().setActiveScene(SceneLoader(*world).loadText(kEdgeScene, "scenes/edge.json"));
    world->step();
    int width = 0, height = 0;
    auto* gl = dynamic_cast<GlRenderer*>(world->service<RenderService>());
    if (!gl) return -1;
    const std::vector<std::uint8_t> pixels = gl->readPixels(width, height);
    int between = 0;
    for (int x = 0; x < width / 2; ++x) {
        const std::uint8_t v =
            pixels[(static_cast<std::size_t>(height / 4) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)) *
                   4];
        if (v > 20 && v < 235) ++between;
    }
    return between;
}

TEST(EyeTextureScale, TheEyesAreDrawnAtTheDisplaysScaleOfTheirResolution) {
    const int full = edgeWidth(1.0f);
    ASSERT_GE(full, 0) << "no OpenGL renderer";
    EXPECT_LE(full, 1);
    EXPECT_GE(edgeWidth(0.25f), 3);  // a drawn pixel covers four of the picture's
}

}  // namespace
