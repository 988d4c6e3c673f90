#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "GlWorld.h"
#include "engine/render/MeshRenderer.h"

namespace {

// A content folder of its own with the label shader and a few broken files.
struct BadContent {
    // Named by process: the tests of this file run side by side.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("stillroom-bad-content-" + std::to_string(::getpid()));
    BadContent() {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "shaders/Stillroom/Include");
        std::filesystem::create_directories(root / "textures");
        std::filesystem::copy_file(STILLROOM_CONTENT_DIR "/shaders/Stillroom/Opaque.glsl",
                                   root / "shaders/Stillroom/Opaque.glsl");
        std::filesystem::copy_file(STILLROOM_CONTENT_DIR "/shaders/Stillroom/Include/UnlitSurface.glsl",
                                   root / "shaders/Stillroom/Include/UnlitSurface.glsl");
        std::ofstream(root / "shaders/Broken.glsl")
            << "uniform vec4 _Color;\n"
            << "#ifdef VERTEX\n"
            << "void main() { gl_Position = nonsense; }\n"
            << "#else\nout vec4 c;\nvoid main() { c = _Color; }\n#endif\n";
        // A fault in an included file is named at its own line.
        std::ofstream(root / "shaders/Faulty.glsl") << "// colour\n"
                                                    << "//! include Stillroom/Include/UnlitSurface\n"
                                                    << "//! include Part\n";
        std::ofstream(root / "shaders/Part.glsl") << "\n\nfloat broken() { return nonsense; }\n";
        std::ofstream(root / "textures/broken.png") << "not a picture";
    }
    ~BadContent() { std::filesystem::remove_all(root); }
};

const char* kScene = R"({"objects": [
    {"name": "Head", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 60}]},
    {"name": "Cube", "position": [0, 0, 3], "components": [{"type": "MeshRenderer", "mesh": "primitive:cube"}]}]})";

TEST(GlRendererBadContent, AShaderThatDoesNotBuildIsNamedWithItsLineAndDrawsInTheErrorMaterial) {
    BadContent content;
    struct Case {
        const char* shader;
        const char* logged;
    } cases[] = {{"Broken", "shaders/Broken.glsl:3: "},
                 {"Faulty", "shaders/Part.glsl:3: "},
                 {"Nowhere", "shader 'Nowhere': no file shaders/Nowhere.glsl"}};
    for (const Case& c : cases) {
        GlWorld w(160, 120, content.root.string());
        Scene& scene = w.load(kScene);
        scene.find("Cube")->getComponent<MeshRenderer>()->setSharedMaterial(
            w.material(c.shader, Color(1.0f)));
        w.frame();
        w.frame();
        EXPECT_EQ(w.log.count(c.logged), 1) << c.shader;  // once, not every frame
        EXPECT_EQ(w.at(w.width / 2, w.height / 2), Color(1, 0, 1, 1)) << c.shader;
    }
}

TEST(GlRendererBadContent, AMissingOrBrokenTextureIsNamedAndDrawsWhite) {
    BadContent content;
    for (const char* path : {"textures/broken.png", "textures/missing.png"}) {
        GlWorld w(160, 120, content.root.string());
        Scene& scene = w.load(kScene);
        Material* m = w.material("Stillroom/Opaque", Color(1.0f));
        m->setTexture("_MainTex", std::string(path));
        scene.find("Cube")->getComponent<MeshRenderer>()->setSharedMaterial(m);
        w.frame();
        EXPECT_EQ(w.log.count(std::string("texture ") + path), 1) << path;
        // The material's colour is white as well, so a white pixel means the substitute texture
        // left it unchanged.
        EXPECT_EQ(w.at(w.width / 2, w.height / 2), Color(1.0f)) << path;
    }
}

}  // namespace
