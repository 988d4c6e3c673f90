#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include "GlWorld.h"
#include "engine/render/MeshRenderer.h"

namespace {

const char* kCubeScene = R"({"objects": [
    {"name": "Head", "tag": "MainCamera", "position": [0, 1.6, 0],
     "components": [{"type": "Camera", "stereo": true, "fieldOfView": 60}]},
    {"name": "Cube", "position": [0, 1.6, 3], "components": [{"type": "MeshRenderer", "mesh": "primitive:cube"}]}]})";

TEST(GlRenderer, DebugShot) {
    GlWorld w(320, 240);
    Scene& scene = w.load(kCubeScene);
    scene.find("Cube")->getComponent<MeshRenderer>()->setSharedMaterial(w.material("Stillroom/Opaque", {1, 0, 0, 1}));
    w.frame();
    stbi_write_png("/tmp/shot.png", w.width, w.height, 4, w.pixels.data(), w.width * 4);
}

}  // namespace
