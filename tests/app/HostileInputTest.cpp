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

// Builds the deeply nested JSON; a count of zero or less gives an empty string. Opening and
// closing parts need the same count, so that the text stays balanced and the depth is what gets
// refused. In the children row each repeat is 29 characters and opens two levels, an object and an
// array, after 15 characters that open two. The 128th object is therefore level 2 + 254 + 1 = 257,
// the first past 256, and stands at column 15 + 127 × 29 + 1 = 3699, as that row expects.
std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// A WAV file of 16-bit mono samples whose header states `rate` samples a second.
std::string wav(std::uint32_t rate, std::uint32_t frames = 8) {
    auto le = [](std::uint32_t v, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xff);
        return out;
    };
    const std::uint32_t data = frames * 2;
    return "RIFF" + le(36 + data, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(rate, 4) +
           le(rate * 2, 4) + le(2, 2) + le(16, 2) + "data" + le(data, 4) + std::string(data, '\0');
}

// A glTF model holding one triangle, its accessors changed by `accessors` (the text of its accessor
// list) and its buffer's uri by `uri`.
std::string gltf(const std::string& accessors, const std::string& uri = "") {
    const std::string buffer = uri.empty()
                                   ? R"("byteLength": 44, "uri": "data:application/octet-stream;base64,)"
                                     R"(AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAABAAIAAAA=")"
                                   : R"("byteLength": 44, "uri": ")" + uri + "\"";
    return R"({ "asset": { "version": "2.0" }, "scenes": [ { "nodes": [ 0 ] } ], "scene": 0,
        "nodes": [ { "mesh": 0 } ],
        "meshes": [ { "primitives": [ { "attributes": { "POSITION": 0 }, "indices": 1 } ] } ],
        "buffers": [ { )" +
           buffer + R"( } ],
        "bufferViews": [ { "buffer": 0, "byteOffset": 0, "byteLength": 36 },
                         { "buffer": 0, "byteOffset": 36, "byteLength": 6 } ],
        "accessors": )" +
           accessors + " }";
}

std::string accessors(const std::string& positionCount, const std::string& indexCount) {
    return R"([ { "bufferView": 0, "componentType": 5126, "count": )" + positionCount +
           R"(, "type": "VEC3" }, { "bufferView": 1, "componentType": 5123, "count": )" + indexCount +
           R"(, "type": "SCALAR" } ])";
}

// A binary glTF file whose JSON chunk is `json` (padded), with no binary chunk.
std::string glb(std::string json) {
    while (json.size() % 4)
        json += ' ';
    auto le = [](std::size_t v) {
        std::string out;
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xff);
        return out;
    };
    return "glTF" + le(2) + le(20 + json.size()) + le(json.size()) + "JSON" + json;
}

// A scene drawing the model at `path`.
std::string modelScene(const std::string& path) {
    return R"({ "objects": [ { "name": "Model", "components": [
        { "type": "MeshRenderer", "mesh": ")" +
           path + R"(" } ] } ] })";
}

struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // content files beside the default project
    std::string session;
    int code;
    std::string message;  // in the error output for code 2, in the timeline otherwise
    double snapshotEvery = 0.0;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class HostileInput : public ::testing::TestWithParam<Case> {
protected:
    // The process id keeps test programs running at the same time apart, and the case name does
    // the same for the rows within one process.
    fs::path base = fs::temp_directory_path() /
                    ("stillroom-hostile-" + std::to_string(::getpid()) + "-" + GetParam().name);
    // Also runs after a failed expectation. remove_all deletes the symbolic link itself and does
    // not follow it.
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
    std::ofstream(base / "secret.bin") << std::string(44, '\0');
    std::ofstream(base / "far.wav") << wav(16000);
    fs::create_symlink(base / "secret.json", content / "scenes/outside.json");
    // An acoustic-model folder linking out of the content folder, as the installed models do.
    fs::create_directories(content / "StreamingAssets/Vesperhall/acousticModels");
    fs::create_directory_symlink(base, content / "StreamingAssets/Vesperhall/acousticModels/xx");
    for (const auto& [path, text] : c.files) {
        fs::create_directories((content / path).parent_path());
        std::ofstream(content / path, std::ios::trunc | std::ios::binary) << text;
    }
    std::ofstream(base / "session.json") << c.session;

    std::ostringstream out, err;
    SessionRunner runner(content, out, err);
    runner.setProgress(false);
    runner.setSnapshotEvery(c.snapshotEvery);
    EXPECT_EQ(runner.run((base / "session.json").string()), c.code) << out.str() << err.str();
    const std::string& shown = c.code == 2 ? err.str() : out.str();
    EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
}

// Wraps a scene path in a session of 1 s at 10 frames per second. The watch row depends on that
// rate: its last two lines are 0.1 s apart, at 0.900 and 1.000. `rest` is pasted in before the
// closing brace, so it must begin with a comma when it is not empty.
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
             "content path 'scenes/outside.json' leads out of the content folder through a link"},
        Case{"gltfPositionCountWrappingPastTheBoundsCheck",
             {{"models/m.gltf", gltf(accessors("4611686018427387905", "3"))},
              {"scenes/m.json", modelScene("models/m.gltf")}},
             onScene("scenes/m.json"),
             2,
             "components[0].mesh: models/m.gltf: accessor 0: 4611686018427387905 elements, more than a model "
             "may hold (12582912)"},
        Case{"gltfPositionCount1e9",
             {{"models/m.gltf", gltf(accessors("1000000000", "3"))},
              {"scenes/m.json", modelScene("models/m.gltf")}},
             onScene("scenes/m.json"),
             2,
             "models/m.gltf: accessor 0: 1000000000 elements, more than a model may hold (12582912)"},
        Case{"gltfPositionCountWithinTheLimitButPastItsView",
             {{"models/m.gltf", gltf(accessors("4000000", "3"))},
              {"scenes/m.json", modelScene("models/m.gltf")}},
             onScene("scenes/m.json"),
             2,
             "models/m.gltf: accessor 0 reads past its buffer"},
        Case{
            "gltfIndexCountNear2^63",
            {{"models/m.gltf", gltf(accessors("3", "9223372036854775803"))},
             {"scenes/m.json", modelScene("models/m.gltf")}},
            onScene("scenes/m.json"),
            2,
            "models/m.gltf: accessor 1: 9223372036854775803 elements, more than a model may hold (12582912)"},
        Case{"gltfNested200000Deep",
             {{"models/deep.gltf", R"({ "asset": { "version": "2.0" }, "extras": )" + repeat("[", 200000) +
                                       repeat("]", 200000) + " }"},
              {"scenes/m.json", modelScene("models/deep.gltf")}},
             onScene("scenes/m.json"),
             2,
             "models/deep.gltf:1:299: extras[0][0][0][0][0]...(244 more)...[0][0][0][0][0][0]: nested deeper "
             "than "
             "256 levels"},
        Case{"glbJsonChunkNested200000Deep",
             {{"models/deep.glb", glb(R"({ "asset": { "version": "2.0" }, "extras": )" + repeat("[", 200000) +
                                      repeat("]", 200000) + " }")},
              {"scenes/m.json", modelScene("models/deep.glb")}},
             onScene("scenes/m.json"),
             2,
             "models/deep.glb:1:299: extras[0][0][0][0][0]...(244 more)...[0][0][0][0][0][0]: nested deeper "
             "than "
             "256 levels"},
        Case{"gltfBufferUriClimbingOutOfTheContentFolder",
             {{"models/m.gltf", gltf(accessors("3", "3"), "../../secret.bin")},
              {"scenes/m.json", modelScene("models/m.gltf")}},
             onScene("scenes/m.json"),
             2,
             "models/m.gltf: a buffer: content path 'models/../../secret.bin' leaves the content folder"},
        Case{"gltfBufferUriAbsolute",
             {{"models/m.gltf", gltf(accessors("3", "3"), "/etc/hostname")},
              {"scenes/m.json", modelScene("models/m.gltf")}},
             onScene("scenes/m.json"),
             2,
             "models/m.gltf: not a readable glTF file (File not found : /etc/hostname"},
        Case{
            "soundThroughTheAcousticModelLink",
            {},
            onScene(
                "scenes/plain.json",
                R"(, "microphone": [ { "t": 0, "wav": "StreamingAssets/Vesperhall/acousticModels/xx/far.wav" } ])"),
            2,
            "microphone[0].wav: content path 'StreamingAssets/Vesperhall/acousticModels/xx/far.wav' leads "
            "out of "
            "the content folder through a link"},
        Case{"modelThroughTheAcousticModelLink",
             {{"scenes/m.json", modelScene("StreamingAssets/Vesperhall/acousticModels/xx/secret.gltf")}},
             onScene("scenes/m.json"),
             2,
             "'StreamingAssets/Vesperhall/acousticModels/xx/secret.gltf' leads out of the content folder "
             "through a "
             "link"},
        Case{"snapshotFileAbsolute",
             {},
             onScene("scenes/plain.json", R"(, "snapshots": [ { "t": 0.5, "file": "/anywhere/keep.png" } ])"),
             2,
             "snapshots[0].file: \"/anywhere/keep.png\" must be relative to the folder snapshots are written "
             "into"},
        Case{"snapshotFileClimbingOut",
             {},
             onScene("scenes/plain.json",
                     R"(, "snapshots": [ { "t": 0.5, "file": "shots/../../keep.png" } ])"),
             2,
             "snapshots[0].file: \"shots/../../keep.png\" leaves the folder snapshots are written into"},
        Case{"snapshotEvery1e-7",
             {},
             onScene("scenes/plain.json"),
             2,
             "--snapshot-every: 1e-07 s is shorter than a frame of ",
             1e-7},
        Case{"snapshotEvery1e-300",
             {},
             onScene("scenes/plain.json"),
             2,
             "--snapshot-every: 1e-300 s is shorter than a frame of ",
             1e-300},
        Case{"snapshotEveryFrameOfALongSession",
             {},
             R"({ "scene": "scenes/plain.json", "fps": 100, "duration": 1000 })",
             2,
             "--snapshot-every: 0.01 s makes 100000 snapshots of ",
             0.01},
        Case{"microphoneWavAt1Hz",
             {{"audio/slow.wav", wav(1)}},
             onScene("scenes/plain.json", R"(, "microphone": [ { "t": 0, "wav": "audio/slow.wav" } ])"),
             2,
             "microphone[0].wav: audio/slow.wav: the sample rate 1 Hz is outside what sound devices support "
             "(8000 to 192000 Hz)"},
        Case{"microphoneWavAt0Hz",
             {{"audio/none.wav", wav(0)}},
             onScene("scenes/plain.json", R"(, "microphone": [ { "t": 0, "wav": "audio/none.wav" } ])"),
             2,
             "microphone[0].wav: audio/none.wav: the sample rate 0 Hz is outside what sound devices support"},
        Case{"microphoneWavAt1MHz",
             {{"audio/fast.wav", wav(1000000)}},
             onScene("scenes/plain.json", R"(, "microphone": [ { "t": 0, "wav": "audio/fast.wav" } ])"),
             2,
             "audio/fast.wav: the sample rate 1000000 Hz is outside what sound devices support"},
        Case{"colourGivenAsAWord",
             {{"materials/red.json", R"({ "shader": "Stillroom/Unlit", "properties": { "_Color": "red" } })"},
              {"scenes/red.json", R"({ "objects": [ { "name": "Cube", "components": [
                 { "type": "MeshRenderer", "mesh": "primitive:cube", "material": "materials/red.json" } ] } ] })"}},
             onScene("scenes/red.json"),
             2,
             "properties._Color: expected a colour of 4 numbers [red, green, blue, alpha] from 0 to 1, got "
             "string \"red\""},
        Case{"cameraFieldOfView0",
             {{"scenes/cam.json", R"({ "objects": [ { "name": "Eye", "components": [
                 { "type": "Camera", "fieldOfView": 0 } ] } ] })"}},
             onScene("scenes/cam.json"),
             2,
             "components[0].fieldOfView: Camera on 'Eye': fieldOfView expected an angle above 0 "
             "and below 180 degrees, got 0"},
        Case{"cameraNearPlane0",
             {{"scenes/cam.json", R"({ "objects": [ { "name": "Eye", "components": [
                 { "type": "Camera", "nearClipPlane": 0 } ] } ] })"}},
             onScene("scenes/cam.json"),
             2,
             "components[0].nearClipPlane: Camera on 'Eye': nearClipPlane expected a distance "
             "above 0, got 0"},
        Case{"cameraFarPlaneBeforeTheNear",
             {{"scenes/cam.json", R"({ "objects": [ { "name": "Eye", "components": [
                 { "type": "Camera", "nearClipPlane": 5, "farClipPlane": 5 } ] } ] })"}},
             onScene("scenes/cam.json"),
             2,
             "components[0].farClipPlane: Camera on 'Eye': farClipPlane expected a distance "
             "beyond the near plane (5), got 5"},
        Case{"colliderOnAZeroScale",
             {{"scenes/flat.json", R"({ "objects": [ { "name": "Floor", "scale": [1, 0, 1], "components": [
                 { "type": "BoxCollider" } ] } ] })"}},
             onScene("scenes/flat.json"),
             0,
             "warning: Floor: BoxCollider is on a zero scale (1.00, 0.00, 1.00): it has no size along that "
             "axis"},
        Case{"trackKeyAfterTheEnd",
             {},
             onScene("scenes/plain.json",
                     R"(, "tracks": { "Head": [ { "t": 0 }, { "t": 5, "position": [0, 1, 0] } ] })"),
             2,
             "tracks.Head[1].t: 5 s is after the end of the session (1 s)"}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

}  // namespace
