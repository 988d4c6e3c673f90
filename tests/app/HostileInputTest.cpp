// Broken and hostile content, each tried as `stillroom run` runs it: the exit code and the message it gives,
// never a crash, a hang or memory running out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ForgedFlac.h"
#include "app/SessionRunner.h"

namespace {

namespace fs = std::filesystem;

std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // content files beside the default project
    std::string session;
    int code;
    std::string message;  // in the error output for code 2, in the timeline otherwise
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class HostileInput : public ::testing::TestWithParam<Case> {
protected:
    fs::path base = fs::temp_directory_path() /
                    ("stillroom-hostile-" + std::to_string(::getpid()) + "-" + GetParam().name);
    void TearDown() override { fs::remove_all(base); }
};

TEST_P(HostileInput, IsRefusedOrBoundedWithAClearMessage) {
    const Case& c = GetParam();
    const fs::path content = base / "content";
    fs::remove_all(base);
    fs::create_directories(content / "scenes");
    fs::create_directories(content / "audio");
    std::ofstream(content / "project.json")
        << R"({ "scenes": ["scenes/plain.json"], "layers": { "8": "Room" } })";
    std::ofstream(content / "scenes/plain.json") << R"({ "objects": [ { "name": "Head" } ] })";
    writeForgedFlac(content / "audio/short.flac", 100000);
    std::ofstream(base / "secret.json") << R"({ "objects": [] })";
    fs::create_symlink(base / "secret.json", content / "scenes/outside.json");
    for (const auto& [path, text] : c.files)
        std::ofstream(content / path, std::ios::trunc) << text;
    std::ofstream(base / "session.json") << c.session;

    std::ostringstream out, err;
    SessionRunner runner(content, out, err);
    runner.setProgress(false);
    EXPECT_EQ(runner.run((base / "session.json").string()), c.code) << out.str() << err.str();
    const std::string& shown = c.code == 2 ? err.str() : out.str();
    EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
}

std::string onScene(const std::string& scene, const std::string& rest = "") {
    return R"({ "scene": ")" + scene + R"(", "fps": 10, "duration": 1)" + rest + " }";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileInput,
    ::testing::Values(
        Case{
            "numberBeyondDoubleInAScene",
            {{"scenes/big.json", R"({ "objects": [ { "name": "Head", "position": [1e400, 0, 0] } ] })"}},
            onScene("scenes/big.json"),
            2,
            "scenes/big.json:1:47: objects[0].position[0]: the number 1e400 is beyond the range of a double"},
        Case{"numberBeyondDoubleInASession",
             {},
             R"({ "scene": "scenes/plain.json", "duration": 1e400 })",
             2,
             "session.json:1:45: duration: the number 1e400 is beyond the range of a double"},
        Case{"numberBeyondDoubleInTheProject",
             {{"project.json", R"({ "fixedTimestep": 1e400 })"}},
             onScene("scenes/plain.json"),
             2,
             "project.json:1:20: fixedTimestep: the number 1e400 is beyond the range of a double"},
        Case{"soundHeaderClaimingMoreThanTheFileHolds",
             {{"scenes/sound.json", R"({ "objects": [ { "name": "Bell", "components": [
                 { "type": "AudioSource", "clip": "audio/short.flac" } ] } ] })"}},
             onScene("scenes/sound.json"),
             2,
             "objects[0] \"Bell\".components[0].clip: audio/short.flac: the header claims 100000 frames, the "
             "file "
             "holds 16"},
        Case{"children6000Deep",
             {{"scenes/deep.json", R"({ "objects": [ )" + repeat(R"({ "name": "n", "children": [ )", 6000) +
                                       "{}" + repeat("] }", 6000) + "] }"}},
             onScene("scenes/deep.json"),
             2,
             "scenes/deep.json:1:3699: objects[0].children[0].children[0]...(244 "
             "more)...children[0].children[0]."
             "children[0]: nested deeper than 256 levels"},
        Case{"value60000DeepInASceneSetting",
             {{"scenes/deep.json",
               R"({ "settings": { "fog": )" + repeat("[", 60000) + repeat("]", 60000) + " } }"}},
             onScene("scenes/deep.json"),
             2,
             "scenes/deep.json:1:278: settings.fog[0][0][0][0]...(244 more)...[0][0][0][0][0][0]: nested "
             "deeper "
             "than 256 levels"},
        Case{"value60000DeepInASet",
             {},
             onScene("scenes/plain.json", R"(, "set": [ { "object": "Head", "component": "Transform",
                 "field": "localScale", "value": )" +
                                              repeat("[", 60000) + repeat("]", 60000) + " } ]"),
             2,
             "set[0].value[0][0][0]...(244 more)...[0][0][0][0][0][0]: nested deeper than 256 levels"},
        Case{"value60000DeepInAnEquals",
             {},
             onScene("scenes/plain.json", R"(, "expect": [ { "object": "Head", "component": "Transform",
                 "field": "localScale", "equals": )" +
                                              repeat("[", 60000) + repeat("]", 60000) + " } ]"),
             2,
             "expect[0].equals[0][0][0]...(244 more)...[0][0][0][0][0][0]: nested deeper than 256 levels"},
        Case{"watchEvery1e-300",
             {},
             onScene("scenes/plain.json", R"(, "watch": [ { "object": "Head", "component": "Transform",
                 "field": "localScale", "every": 1e-300 } ])"),
             0,
             "[    0.900] watch Head.Transform.localScale = [1.0,1.0,1.0]\n"
             "[    1.000] watch Head.Transform.localScale = [1.0,1.0,1.0]\n"},  // once a frame
        Case{"fixedStep1e-9",
             {{"project.json", R"({ "fixedTimestep": 1e-9 })"}},
             onScene("scenes/plain.json"),
             2,
             "project.json: fixedTimestep: expected a fixed step from 0.0001 to 1 seconds, got number 1e-09"},
        Case{"maxParticles2e9WithEmissionRate1e9",
             {{"scenes/storm.json", R"({ "objects": [ { "name": "Storm", "components": [
                 { "type": "ParticleSystem", "maxParticles": 2000000000, "emissionRate": 1e9 } ] } ] })"}},
             onScene("scenes/storm.json"),
             0,
             "warning: Storm: ParticleSystem.maxParticles 2000000000 is above the limit; at most 100000 "
             "particles live"},
        Case{"maxParticles2^31",
             {{"scenes/storm.json", R"({ "objects": [ { "name": "Storm", "components": [
                 { "type": "ParticleSystem", "maxParticles": 2147483648 } ] } ] })"}},
             onScene("scenes/storm.json"),
             2,
             "objects[0] \"Storm\".components[0].maxParticles: expected a whole number from -2147483648 to "
             "2147483647, "
             "got number 2147483648"},
        Case{"layer2^32",
             {{"scenes/layer.json", R"({ "objects": [ { "name": "Head", "layer": 4294967296 } ] })"}},
             onScene("scenes/layer.json"),
             2,
             "scenes/layer.json: objects[0] \"Head\".layer: no layer number 4294967296 in "
             "content/project.json"},
        Case{"countBeyondInt",
             {},
             onScene("scenes/plain.json", R"(, "expect": [ { "log": "x", "count": 1e300 } ])"),
             2,
             "expect[0].count: expected a whole number from -2147483648 to 2147483647, got number 1e+300"},
        Case{"expectAfterTheEnd",
             {},
             onScene("scenes/plain.json", R"(, "expect": [ { "t": 20, "object": "Head", "active": true } ])"),
             2,
             "expect[0].t: 20 s is after the end of the session (1 s)"},
        Case{"linkOutOfTheContentFolder",
             {},
             onScene("scenes/outside.json"),
             2,
             "content path 'scenes/outside.json' leads out of the content folder through a link"}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

}  // namespace
