#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "GlWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/DissolvingBeam.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PortalSurface.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Text.h"

namespace {

// Every channel, alpha included, must lie within the tolerance by itself; errors are not added up.
MATCHER_P2(NearColor, want, tolerance, "") {
    return glm::all(glm::lessThanEqual(glm::abs(arg - want), Color(tolerance)));
}

const Color kRed(1, 0, 0, 1), kGreen(0, 1, 0, 1), kBlue(0, 0, 1, 1), kBlack(0, 0, 0, 1);

// A stereo head at 1.6 m looking along +z, and a unit cube 3 m ahead.
const char* kCubeScene = R"({"objects": [
    {"name": "Head", "tag": "MainCamera", "position": [0, 1.6, 0],
     "components": [{"type": "Camera", "stereo": true, "fieldOfView": 60}]},
    {"name": "Cube", "position": [0, 1.6, 3], "components": [{"type": "MeshRenderer", "mesh": "primitive:cube"}]}]})";

// Nothing is checked for null, so the name must belong to an object in the scene that has a
// MeshRenderer.
MeshRenderer& renderer(Scene& scene, const char* name) {
    return *scene.find(name)->getComponent<MeshRenderer>();
}

TEST(GlRenderer, ACubeInFrontCoversTheCentreOfBothEyesAndAMaterialChangeShows) {
    GlWorld w;
    Scene& scene = w.load(kCubeScene);
    renderer(scene, "Cube").setSharedMaterial(w.material("Stillroom/Opaque", kRed));
    w.frame();
    ASSERT_EQ(w.width, 320);
    ASSERT_EQ(w.height, 120);
    EXPECT_THAT(w.eyeCentre(0), NearColor(kRed, 0.01f));
    EXPECT_THAT(w.eyeCentre(1), NearColor(kRed, 0.01f));
    EXPECT_THAT(w.at(2, 2), NearColor(kBlack, 0.01f));  // nothing but the clear colour in the corner
    EXPECT_EQ(w.renderer->drawCalls(), 1);  // single-pass: one draw covers both eyes

    renderer(scene, "Cube").material()->setColor(kGreen);
    w.frame();
    EXPECT_THAT(w.eyeCentre(0), NearColor(kGreen, 0.01f));
    EXPECT_THAT(w.eyeCentre(1), NearColor(kGreen, 0.01f));
}

// The columns an eye's half covers with red, as the mean x of its red pixels on the middle row.
double redCentre(const GlWorld& w, int eye) {
    double sum = 0;
    int n = 0;
    for (int x = 0; x < w.width / 2; ++x)
        if (w.at(eye * w.width / 2 + x, w.height / 2).r > 0.5f) sum += x, ++n;
    return n ? sum / n : -1;
}

TEST(GlRenderer, TheTwoEyesSeeANearObjectWithTheParallaxOfTheirSixtyFourMillimetres) {
    GlWorld w(320, 240);
    Scene& scene = w.load(R"({"objects": [
        {"name": "Head", "tag": "MainCamera", "position": [0, 1.6, 0],
         "components": [{"type": "Camera", "stereo": true, "fieldOfView": 60}]},
        {"name": "Pole", "position": [0, 1.6, 2], "scale": [0.05, 1, 0.05],
         "components": [{"type": "MeshRenderer", "mesh": "primitive:cube"}]}]})");
    renderer(scene, "Pole").setSharedMaterial(w.material("Stillroom/Opaque", kRed));
    w.frame();
    // Focal length in pixels: half the height over tan(fov / 2); the pole's near face is 1.975 m away.
    const double focal = 120.0 / std::tan(glm::radians(30.0));
    const double expected = 0.064 * focal / 1.975;
    const double left = redCentre(w, 0), right = redCentre(w, 1);
    ASSERT_GT(left, 0);
    ASSERT_GT(right, 0);
    // The difference is positive because the left eye sees the pole further to the right than the
    // right eye does.
    EXPECT_NEAR(left - right, expected, 1.0);
    // The two shifts cancel out in the mean, which leaves the middle of an eye's 320 columns,
    // numbered 0 to 319.
    EXPECT_NEAR((left + right) / 2, 159.5, 1.0);
}

TEST(GlRenderer, AMonoCameraDrawsOnceOverTheWholePicture) {
    GlWorld w;
    Scene& scene = w.load(R"({"objects": [
        {"name": "Eye", "position": [0, 0, -3], "components": [{"type": "Camera", "fieldOfView": 60}]},
        {"name": "Cube", "scale": [0.3, 0.3, 0.3], "components": [{"type": "MeshRenderer", "mesh": "primitive:cube"}]}]})");
    renderer(scene, "Cube").setSharedMaterial(w.material("Stillroom/Opaque", kBlue));
    w.frame();
    EXPECT_THAT(w.at(w.width / 2, w.height / 2), NearColor(kBlue, 0.01f));
    // The cube is only about 11 pixels wide in the middle of the picture, so a quarter of the way
    // across there is background. Drawing once per eye would put the cube there.
    EXPECT_THAT(w.eyeCentre(0), NearColor(kBlack, 0.01f));
}

// A quad filling the view 1 m ahead with the ceiling mask, whose hole shows the clear colour behind.
TEST(GlRenderer, TheMaskScaleMovesTheHolesEdge) {
    // Two halves of 100 by 200 make a square picture. At 90 degrees the view is 2 m wide at 1 m,
    // exactly the size of the quad.
    GlWorld w(100, 200);
    Scene& scene = w.load(R"({"objects": [
        {"name": "Head", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 90}]},
        {"name": "Ceiling", "position": [0, 0, 1], "scale": [2, 2, 1],
         "components": [{"type": "MeshRenderer", "mesh": "primitive:quad"}]}]})");
    Material* mask = renderer(scene, "Ceiling").material();
    mask->shader = "Stillroom/CeilingMask";
    mask->setColor(Color(1, 1, 1, 1));
    // The quad spans the picture, so the pixel at (x, y) from the bottom left shows (u, v) = (x, y) / 200;
    // along the diagonal u = v the hole (the mask's inscribed disc) ends at u = 0.5 + 0.354 / scale.
    struct Case {
        float scale;
        float u;
        bool hole;
    } cases[] = {
        {1.0f, 0.5f, true},   {1.0f, 0.82f, true},   {1.0f, 0.89f, false},  // the open portal's wide hole
        {2.0f, 0.65f, true},  {2.0f, 0.71f, false},                         // twice the scale, half the hole
        {12.5f, 0.52f, true}, {12.5f, 0.55f, false},                        // the closed portal's pinhole
    };
    for (const Case& c : cases) {
        mask->setVector("_MaskScale", Vec4(c.scale, c.scale, 0, 0));
        // The offset keeps the hole in the middle as it shrinks: for scale 2 it is -0.5, and u =
        // 0.5 gives 0.5 * 2 - 0.5 = 0.5 again.
        mask->setVector("_MaskOffset", Vec4((1 - c.scale) / 2, (1 - c.scale) / 2, 0, 0));
        w.frame();
        const int x = static_cast<int>(c.u * static_cast<float>(w.width));
        // Rows count from the top, so the diagonal has to be turned over: u = 0.65 is column 130
        // and row 69. The hole shows the black clear colour, while the mask around it is white.
        const bool hole = w.at(x, w.height - 1 - x).r < 0.1f;
        EXPECT_EQ(hole, c.hole) << "scale " << c.scale << " at u " << c.u;
    }
}

TEST(GlRenderer, ALabelDrawsCyrillicLettersInItsRichTextColours) {
    GlWorld w(200, 200);
    Scene& scene = w.load(R"({"objects": [
        {"name": "Head", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 60}]},
        {"name": "Label", "position": [0, 0.3, 2], "components": [{"type": "Text", "fontSize": 60}]}]})");
    Text* label = scene.find("Label")->getComponent<Text>();
    // Draws the text on the same label and counts its pixels by colour. Faint edge pixels below
    // half brightness are in neither count.
    auto coverage = [&](const char* text) {
        label->text = text;
        w.frame();
        int red = 0, white = 0;
        for (int y = 0; y < w.height; ++y)
            for (int x = 0; x < w.width; ++x) {
                Color c = w.at(x, y);
                if (c.r > 0.5f && c.g < 0.2f) ++red;
                if (c.r > 0.5f && c.g > 0.5f) ++white;
            }
        return std::pair(red, white);
    };
    auto [redZhe, whiteZhe] = coverage("<color=red>Ж</color>");
    auto [redQuestion, whiteQuestion] = coverage("<color=red>?</color>");
    auto [redPlain, whitePlain] = coverage("Ж");
    EXPECT_GT(redZhe, 50);
    EXPECT_EQ(whiteZhe, 0);
    EXPECT_NE(redZhe, redQuestion);  // the letter itself, not the stand-in for missing letters
    EXPECT_EQ(redPlain, 0);
    // The same letter has to cover as many pixels in white as in red, since the tag changes the
    // colour and not the shape.
    EXPECT_EQ(whitePlain, redZhe);
}

TEST(GlRenderer, APortalSurfaceShowsWhatLiesBeyondItsPartnerUpToItsMaximumDistance) {
    GlWorld w;
    Scene& scene = w.load(R"({"objects": [
        {"name": "Head", "tag": "MainCamera", "position": [0, 1.6, 0],
         "components": [{"type": "Camera", "stereo": true, "fieldOfView": 60}]},
        {"name": "Wall", "position": [0, 1.6, 6], "scale": [20, 20, 0.1],
         "components": [{"type": "MeshRenderer", "mesh": "primitive:cube"}]},
        {"name": "Portal", "position": [0, 1.6, 2], "scale": [2, 2, 2],
         "components": [{"type": "PortalSurface", "partner": {"ref": "there"}, "maxRenderingDistance": 10}]},
        {"id": "there", "name": "There", "position": [50, 1.6, 2],
         "components": [{"type": "PortalSurface", "maxRenderingDistance": 0}]},
        {"name": "Beyond", "position": [50, 1.6, 4], "components": [{"type": "MeshRenderer", "mesh": "primitive:cube"}]},
        {"name": "Behind", "position": [50, 1.6, 1], "scale": [0.5, 0.5, 0.5],
         "components": [{"type": "MeshRenderer", "mesh": "primitive:cube"}]}]})");
    renderer(scene, "Wall").setSharedMaterial(w.material("Stillroom/Opaque", kRed));
    renderer(scene, "Beyond").setSharedMaterial(w.material("Stillroom/Opaque", kGreen));
    // Between the moved eye and the partner's plane: cut away by the portal's near plane.
    renderer(scene, "Behind").setSharedMaterial(w.material("Stillroom/Opaque", kBlue));
    w.frame();
    // Both portals have the same rotation, height and depth, so the eye is moved by 50 along x.
    // From there the green cube's near face is at z = 3.5, and without the portal the red wall
    // would show.
    EXPECT_THAT(w.eyeCentre(0), NearColor(kGreen, 0.01f));
    EXPECT_THAT(w.eyeCentre(1), NearColor(kGreen, 0.01f));

    scene.find("Portal")->getComponent<PortalSurface>()->maxRenderingDistance = 1.5f;  // the eye is 2 m away
    w.frame();
    // Beyond its maximum distance the surface does not cover what stands behind it, so the wall is
    // seen again.
    EXPECT_THAT(w.eyeCentre(0), NearColor(kRed, 0.01f));
}

TEST(GlRenderer, ACameraWithARenderTextureDrawsIntoItAndAMaterialShowsIt) {
    GlWorld w;
    Scene& scene = w.load(R"({"objects": [
        {"name": "Head", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 60}]},
        {"name": "Screen", "position": [0, 0, 2], "scale": [3, 3, 1],
         "components": [{"type": "MeshRenderer", "mesh": "primitive:quad"}]},
        {"name": "Spy", "position": [100, 0, 0], "components": [{"type": "Camera", "fieldOfView": 60}]},
        {"name": "Seen", "position": [100, 0, 2], "components": [{"type": "MeshRenderer", "mesh": "primitive:cube"}]}]})");
    // The asset store takes ownership and returns a pointer to the base type, hence the cast. The
    // camera and the material then refer to the same texture.
    auto* texture = static_cast<RenderTexture*>(w.assets().adopt(std::make_unique<RenderTexture>(64, 64)));
    scene.find("Spy")->getComponent<Camera>()->targetTexture = texture;
    renderer(scene, "Seen").setSharedMaterial(w.material("Stillroom/Opaque", kBlue));
    Material* screen = renderer(scene, "Screen").material();
    screen->shader = "Stillroom/Opaque";
    screen->setColor(Color(1.0f));
    screen->setTexture("_MainTex", texture);
    // A single frame has to be enough although Spy comes after Head in the scene, so the texture
    // must be filled before the screen that shows it is drawn.
    w.frame();
    EXPECT_THAT(w.at(w.width / 2, w.height / 2), NearColor(kBlue, 0.02f));
}

// A camera draws the renderers of the layers in its culling mask only, into the screen and into a texture.
TEST(GlRenderer, ACameraDrawsOnlyTheLayersOfItsCullingMask) {
    GlWorld w;
    Scene& scene = w.load(R"({"objects": [
        {"name": "Head", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 60}]},
        {"name": "Near", "layer": 5, "position": [0, 0, 2], "components": [{"type": "MeshRenderer", "mesh": "primitive:cube"}]},
        {"name": "Far", "position": [0, 0, 6], "scale": [4, 4, 1],
         "components": [{"type": "MeshRenderer", "mesh": "primitive:cube"}]}]})");
    renderer(scene, "Near").setSharedMaterial(w.material("Stillroom/Opaque", kRed));
    renderer(scene, "Far").setSharedMaterial(w.material("Stillroom/Opaque", kGreen));
    w.frame();
    EXPECT_THAT(w.at(w.width / 2, w.height / 2), NearColor(kRed, 0.01f));
    scene.find("Head")->getComponent<Camera>()->cullingMask = ~(1 << 5);
    w.frame();
    EXPECT_THAT(w.at(w.width / 2, w.height / 2), NearColor(kGreen, 0.01f));
}

// The post-processing glow: a bright surface blooms onto the dark around it, and only with the switch on.
TEST(GlRenderer, PostProcessingMakesBrightSurfacesGlow) {
    GlWorld w(320, 240);
    Scene& scene = w.load(R"({"objects": [
        {"name": "Head", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 60}]},
        {"name": "Bright", "position": [0, 0, 4], "scale": [0.6, 0.6, 0.6],
         "components": [{"type": "MeshRenderer", "mesh": "primitive:cube"}]}]})");
    renderer(scene, "Bright").setSharedMaterial(w.material("Stillroom/Opaque", Color(1.0f)));
    auto beside = [&w] { return w.at(w.width / 2 + w.height / 10, w.height / 2); };  // just off the cube
    w.frame();
    const Color inside = w.at(w.width / 2, w.height / 2);
    EXPECT_THAT(beside(), NearColor(kBlack, 0.01f));
    scene.find("Head")->getComponent<Camera>()->renderPostProcessing = true;
    w.frame();
    EXPECT_GT(beside().r, 0.05f);
    EXPECT_GE(w.at(w.width / 2, w.height / 2).r, inside.r);
}

TEST(GlRenderer, LitSurfacesTakeTheAmbientIntensityAndTheLights) {
    GlWorld w;
    Scene& scene = w.load(R"({"settings": {"ambientIntensity": 0},
      "objects": [
        {"name": "Head", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 60}]},
        {"name": "Wall", "position": [0, 0, 3], "scale": [10, 10, 0.1],
         "components": [{"type": "MeshRenderer", "mesh": "primitive:cube"}]},
        {"name": "Lamp", "active": false, "position": [0, 0, 2],
         "components": [{"type": "Light", "intensity": 1, "range": 100}]}]})");
    renderer(scene, "Wall").setSharedMaterial(w.material("Stillroom/Lit", Color(1, 0.5f, 0, 1)));
    // Ambient light of 0.5 halves the wall's colour (1, 0.5, 0) to (0.5, 0.25, 0). The lamp is
    // about 0.95 m from the wall's near face, very little of its range of 100, so the colour
    // arrives almost in full. Alpha stays 1 even in the dark.
    struct Case {
        float ambient;
        bool lamp;
        Color seen;
    } cases[] = {{0, false, kBlack}, {0.5f, false, {0.5f, 0.25f, 0, 1}}, {0, true, {0.98f, 0.49f, 0, 1}}};
    for (const Case& c : cases) {
        // Both settings change in the loaded scene, so the renderer has to read them anew for each
        // frame.
        scene.settings.ambientIntensity = c.ambient;
        scene.find("Lamp")->setActive(c.lamp);
        w.frame();
        EXPECT_THAT(w.at(w.width / 2, w.height / 2), NearColor(c.seen, 0.02f)) << c.ambient << " " << c.lamp;
    }
}

TEST(GlRenderer, ABeamLineFacesTheEyeAndFadesAsItsBeamDissolves) {
    GlWorld w;
    Scene& scene = w.load(R"({"objects": [
        {"name": "Head", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 60}]},
        {"name": "Beam", "components": [
            {"type": "LineRenderer", "positions": [[-3, 0, 4], [3, 0, 4]], "startWidth": 0.4, "endWidth": 0.4},
            {"type": "DissolvingBeam", "fadeTime": 0.5}]}]})");
    scene.find("Beam")->getComponent<LineRenderer>()->setSharedMaterial(
        w.material("Stillroom/Beam", Color(1.0f)));
    w.frame();
    EXPECT_GT(w.at(w.width / 2, w.height / 2).r, 0.9f);
    // The strip is 0.4 m wide at 4 m, which is about 5 pixels to either side of the middle row.
    // This sample is 30 rows above it.
    EXPECT_LT(w.at(w.width / 2, w.height / 4).r, 0.1f);  // above the strip
    scene.find("Beam")->getComponent<DissolvingBeam>()->fadeOut();
    // The loop has to outlast the fadeTime of 0.5 s, which is 36 frames at 72 per second.
    for (int i = 0; i < 40; ++i)
        w.frame();
    EXPECT_LT(w.at(w.width / 2, w.height / 2).r, 0.02f);
}

TEST(GlRenderer, ACapturedFrameIsWrittenAsAPngOfBothEyes) {
    GlWorld w;
    Scene& scene = w.load(kCubeScene);
    renderer(scene, "Cube").setSharedMaterial(w.material("Stillroom/Opaque", kRed));
    const auto file = std::filesystem::temp_directory_path() / "stillroom-capture-test.png";
    std::filesystem::remove(file);
    w.renderer->captureFrame(file);
    w.world.step();
    EXPECT_TRUE(w.renderer->finishCaptures().empty());
    int x = 0, y = 0, n = 0;
    stbi_uc* png = stbi_load(file.string().c_str(), &x, &y, &n, 4);
    ASSERT_NE(png, nullptr) << file;
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 120);
    const stbi_uc* centre =
        png + (static_cast<size_t>(y / 2) * static_cast<size_t>(x) + static_cast<size_t>(x / 4)) * 4;
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[1], 0);
    stbi_image_free(png);
    std::filesystem::remove(file);
}

TEST(GlRenderer, DrawingOnlyOnDemandLeavesFramesUndrawnUntilACaptureAsks) {
    World world;
    installAssets(world, STILLROOM_CONTENT_DIR);
    world.addService(std::make_unique<Cameras>());
    RendererOptions o;
    o.eyeWidth = 16;
    o.eyeHeight = 16;
    o.drawEveryFrame = false;
    // addService returns the interface it was registered under, and drawCalls and captureFrame are
    // called on the GlRenderer itself.
    auto& r =
        static_cast<GlRenderer&>(world.addService<RenderService>(std::make_unique<GlRenderer>(world, o)));
    Scene& scene = world.scenes().createScene("s");
    scene.createObject("Head")->addComponent<Camera>();
    // The scene has no meshes, so the sky is the only thing to draw. That makes the counts exact:
    // 0 for a step without a request, and 1 once a capture is asked for.
    Material sky;
    sky.shader = "Stillroom/Skybox";
    scene.settings.skybox = &sky;
    world.step();
    EXPECT_EQ(r.drawCalls(), 0);
    const auto file = std::filesystem::temp_directory_path() / "stillroom-on-demand.png";
    r.captureFrame(file);
    world.step();
    EXPECT_EQ(r.drawCalls(), 1);
    EXPECT_TRUE(std::filesystem::exists(file));
    std::filesystem::remove(file);
}

}  // namespace
