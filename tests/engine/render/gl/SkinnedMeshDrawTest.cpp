#include <gtest/gtest.h>

#include <cmath>

#include "GlWorld.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace {

// A head looking along +z at a hand renderer 3 m ahead that starts without a mesh.
const char* kHandScene = R"({"objects": [
    {"name": "Head", "tag": "MainCamera", "position": [0, 1.6, 0],
     "components": [{"type": "Camera", "stereo": true, "fieldOfView": 60}]},
    {"name": "Hand", "position": [0, 1.6, 3], "components": [{"type": "SkinnedMeshRenderer"}]}]})";

bool near(Color a, Color b) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), Color(0.01f)));
}

// No mesh: nothing drawn; a mesh given shows in both eyes in the renderer's own material colour; a
// smaller mesh swapped in leaves the corner of its former outline; a mesh removed again draws nothing.
TEST(SkinnedMeshRenderer, DrawsTheMeshItIsGivenAndNothingWithoutOne) {
    GlWorld w;
    Scene& scene = w.load(kHandScene);
    auto& hand = *scene.find("Hand")->getComponent<SkinnedMeshRenderer>();
    hand.setSharedMaterial(Ref<Material>(w.material("Stillroom/Opaque", Color(0, 0, 1, 1))));
    const Color black(0, 0, 0, 1), red(1, 0, 0, 1);
    w.frame();
    EXPECT_TRUE(near(w.eyeCentre(0), black));
    EXPECT_TRUE(near(w.eyeCentre(1), black));

    scene.find("Hand")->transform().setLocalScale(Vec3(1.5f));
    hand.setMesh(Ref<Mesh>(w.assets().load<Mesh>("primitive:cube")));
    hand.material()->setColor(red);
    w.frame();
    EXPECT_TRUE(near(w.eyeCentre(0), red));
    EXPECT_TRUE(near(w.eyeCentre(1), red));
    // A point inside the cube's outline but outside a sphere of the same size: a little off the
    // centre's diagonal, by 0.65 m at 3 m ahead.
    const int dx = static_cast<int>(0.65f / 3.0f / std::tan(glm::radians(30.0f)) * (w.height / 2.0f));
    const Color corner = w.at(w.width / 4 + dx, w.height / 2 + dx);
    EXPECT_TRUE(near(corner, red));

    hand.setMesh(Ref<Mesh>(w.assets().load<Mesh>("primitive:sphere")));
    w.frame();
    EXPECT_TRUE(near(w.eyeCentre(0), red));
    EXPECT_TRUE(near(w.at(w.width / 4 + dx, w.height / 2 + dx), black));

    hand.removeMesh();
    w.frame();
    EXPECT_TRUE(near(w.eyeCentre(0), black));
    EXPECT_TRUE(near(w.eyeCentre(1), black));
}

}  // namespace
