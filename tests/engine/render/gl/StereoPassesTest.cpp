#include <gtest/gtest.h>

#include <cstdlib>

#include "GlWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace {

// A stereo head before a near cube (parallax), a far cube, a particle cloud, a beam and a label, under
// the sky.
const char* kStereoScene = R"({"settings": {"skybox": "materials/sky-dusk.json"}, "objects": [
    {"name": "Head", "tag": "MainCamera", "position": [0, 1.6, 0],
     "components": [{"type": "Camera", "stereo": true, "fieldOfView": 60, "nearClipPlane": 0.05}]},
    {"name": "Lamp", "position": [0, 2.5, 0.5], "components": [{"type": "Light", "intensity": 1, "range": 5}]},
    {"name": "Near", "position": [0.1, 1.6, 0.6], "scale": [0.2, 0.2, 0.2],
     "components": [{"type": "MeshRenderer", "mesh": "primitive:cube", "material": "materials/floor.json"}]},
    {"name": "Far", "position": [-0.8, 1.4, 4],
     "components": [{"type": "MeshRenderer", "mesh": "primitive:sphere", "material": "materials/floor.json"}]},
    {"name": "Cloud", "position": [0.5, 1.7, 2], "components": [{"type": "ParticleSystem", "startLifetime": 3,
     "startSpeed": 0.2, "startSize": 0.1, "maxParticles": 100, "emissionRate": 60, "shapeRadius": 0.2,
     "material": "materials/orb-particles.json"}]},
    {"name": "Beam", "components": [{"type": "LineRenderer", "positions": [[-0.4, 1.2, 1.5], [0.3, 2.2, 2.5]],
     "startWidth": 0.05, "endWidth": 0.03, "material": "materials/beam.json"}]},
    {"name": "Label", "position": [0, 1.9, 2], "components": [{"type": "Text", "text": "Breathe", "fontSize": 30}]}]})";

std::vector<std::uint8_t> picture(bool singlePass, int& width, int& height) {
    RendererOptions o;
    o.eyeWidth = 160;
    o.eyeHeight = 120;
    o.singlePassStereo = singlePass;
    GlWorld w(o);
    w.load(kStereoScene);
    for (int i = 0; i < 36; ++i)  // the cloud fills up, the same in both runs
        w.world.step();
    w.frame();
    width = w.width;
    height = w.height;
    return w.pixels;
}

TEST(StereoPasses, SingleAndMultiPassDrawTheSamePictureWithBothEyesParallax) {
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    const std::vector<std::uint8_t> single = picture(true, w1, h1), multi = picture(false, w2, h2);
    ASSERT_EQ(w1, w2);
    ASSERT_EQ(h1, h2);
    int off = 0, eyesDiffer = 0;
    for (size_t i = 0; i < single.size(); ++i)
        if (std::abs(single[i] - multi[i]) > 8) ++off;
    // Rounding at edges only: well under one pixel in a hundred.
    EXPECT_LT(off, static_cast<int>(single.size()) / 100) << off << " channels differ";
    // The near cube stands apart in the two eyes.
    const size_t half = static_cast<size_t>(w1 / 2) * 4;
    for (int y = 0; y < h1; ++y)
        for (size_t x = 0; x < half; ++x) {
            const size_t row = static_cast<size_t>(y) * static_cast<size_t>(w1) * 4;
            if (std::abs(single[row + x] - single[row + half + x]) > 40) ++eyesDiffer;
        }
    EXPECT_GT(eyesDiffer, 200);
}

// Two transparent cubes one behind the other: the far one (blue) is drawn first, then the near (red) over it,
// whatever their order in the scene.
TEST(StereoPasses, TransparentSurfacesBlendFarToNear) {
    for (bool nearFirst : {true, false}) {
        GlWorld w;
        const std::string nearQuad =
            R"({"name": "Near", "position": [0, 1.6, 2], "components": [{"type": "MeshRenderer", "mesh": "primitive:cube"}]})";
        const std::string farQuad =
            R"({"name": "Far", "position": [0, 1.6, 3], "components": [{"type": "MeshRenderer", "mesh": "primitive:cube"}]})";
        Scene& scene = w.load(R"({"objects": [
            {"name": "Head", "tag": "MainCamera", "position": [0, 1.6, 0],
             "components": [{"type": "Camera", "stereo": true, "fieldOfView": 60}]}, )" +
                              (nearFirst ? nearQuad + "," + farQuad : farQuad + "," + nearQuad) + "]}");
        scene.find("Near")->getComponent<MeshRenderer>()->setSharedMaterial(
            w.material("Stillroom/Unlit", Color(1, 0, 0, 0.5f)));
        scene.find("Far")->getComponent<MeshRenderer>()->setSharedMaterial(
            w.material("Stillroom/Unlit", Color(0, 0, 1, 0.5f)));
        w.frame();
        // Far over black: 0.5 blue; near over that: 0.5 red + 0.25 blue.
        const Color c = w.eyeCentre(0);
        EXPECT_NEAR(c.r, 0.5f, 0.02f) << nearFirst;
        EXPECT_NEAR(c.b, 0.25f, 0.02f) << nearFirst;
    }
}

// Ten cubes of one material: one program switch and the material's values uploaded once; a second
// material costs its own values, not a program switch.
TEST(StereoPasses, TheCallCounterCountsProgramSwitchesDrawsAndUploads) {
    RendererOptions o;
    o.eyeWidth = 160;
    o.eyeHeight = 120;
    o.countCalls = true;
    GlWorld w(o);
    std::string objects = R"({"name": "Head", "tag": "MainCamera", "position": [0, 1.6, 0],
        "components": [{"type": "Camera", "stereo": true, "fieldOfView": 90}]})";
    for (int i = 0; i < 10; ++i)
        objects +=
            R"(, {"name": "Cube )" + std::to_string(i) + R"(", "position": [)" +
            std::to_string(-1.0 + 0.22 * i) +
            R"(, 1.6, 3], "scale": [0.2, 0.2, 0.2], "components": [{"type": "MeshRenderer", "mesh": "primitive:cube"}]})";
    Scene& scene = w.load(R"({"objects": [)" + objects + "]}");
    Material* red = w.material("Stillroom/Opaque", Color(1, 0, 0, 1));
    for (int i = 0; i < 10; ++i)
        scene.find("Cube " + std::to_string(i))->getComponent<MeshRenderer>()->setSharedMaterial(red);
    w.frame();
    w.frame();
    const GlState::Counts one = w.renderer->frameCalls();
    EXPECT_EQ(one.drawCalls, 10);
    EXPECT_EQ(one.programChanges, 1);
    scene.find("Cube 3")->getComponent<MeshRenderer>()->setSharedMaterial(
        w.material("Stillroom/Opaque", Color(0, 1, 0, 1)));
    w.frame();
    const GlState::Counts two = w.renderer->frameCalls();
    EXPECT_EQ(two.drawCalls, 10);
    EXPECT_EQ(two.programChanges, 1);
    // Per draw the model matrix; per material its values (colour and texture scale).
    EXPECT_EQ(one.uniformUploads, 10 + 2);
    EXPECT_EQ(two.uniformUploads, 10 + 2 + 2);
}

}  // namespace
