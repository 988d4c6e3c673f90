#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/SessionRunner.h"

namespace {

const std::string kContent = STILLROOM_TEST_DATA "/app";

struct Outcome {
    int code;
    std::string out, err;
};

Outcome runSession(const std::string& text) {
    auto file = std::filesystem::temp_directory_path() /
                ("stillroom-session-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << text;
    std::ostringstream out, err;
    SessionRunner runner(kContent, out, err);
    runner.setProgress(false);
    int code = runner.run(file.string());
    std::filesystem::remove(file);
    return {code, out.str(), err.str()};
}

TEST(Session, ExpectationsThatHold) {
    Outcome o = runSession(R"({
      "scene": "scenes/probe.json", "fps": 50, "duration": 2,
      "tracks": { "Head": [ { "t": 0, "position": [0, 1, 0] }, { "t": 1, "position": [0, 2, 0] } ] },
      "set": [ { "t": 0.5, "object": "Head", "component": "Transform", "field": "localScale", "value": [2, 2, 2] } ],
      "watch": [ { "object": "Room/Lamp" } ],
      "expect": [
        { "t": 0.5, "object": "Head", "component": "Transform", "field": "position", "equals": [0, 1.5, 0],
          "tolerance": 0.001 },
        { "object": "Head", "component": "Transform", "field": "position", "equals": [0, 2, 0] },
        { "object": "Head", "component": "Transform", "field": "localScale", "equals": [2, 2, 2] },
        { "t": 1, "object": "Room/Lamp", "active": false },
        { "scene": 0 } ] })");
    EXPECT_EQ(o.code, 0) << o.out << o.err;
    EXPECT_NE(o.out.find("[    0.000] scene probe (index 0)"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("[    0.500] set Head.Transform.localScale = [2,2,2]"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("watch Room/Lamp = false"), std::string::npos);
    EXPECT_EQ(o.out.find("FAILED"), std::string::npos);
}

TEST(Session, ExpectationThatFailsShowsTheValueSeen) {
    Outcome o = runSession(R"({
      "scene": "scenes/probe.json", "duration": 1,
      "expect": [ { "object": "Room/Lamp", "active": true },
                  { "log": "PortalOpened", "count": 1 },
                  { "object": "Head", "component": "Transform", "field": "position", "equals": [0, 0, 0] } ] })");
    EXPECT_EQ(o.code, 1);
    EXPECT_NE(o.out.find("FAILED Room/Lamp active true (seen inactive"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("FAILED log \"PortalOpened\" count 1 (seen 0 lines"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("ok     Head.Transform.position equals [0,0,0]"), std::string::npos) << o.out;
}

// audio/tone.wav: 0.1 s of 440 Hz, made with
//   sox -n -r 16000 -b 16 -c 1 audio/tone.wav synth 0.1 sine 440 gain -12
TEST(Session, MicrophoneEntriesPlayIntoTheSimulatedMicrophone) {
    Outcome o = runSession(R"({
      "scene": "scenes/probe.json", "fps": 50, "duration": 1,
      "microphone": [ { "t": 0.5, "wav": "audio/tone.wav" }, { "t": 0.2, "wav": "audio/tone.wav" } ] })");
    EXPECT_EQ(o.code, 0) << o.out << o.err;
    const auto first = o.out.find("[    0.200] microphone audio/tone.wav");
    EXPECT_NE(first, std::string::npos) << o.out;
    EXPECT_NE(o.out.find("[    0.500] microphone audio/tone.wav", first), std::string::npos) << o.out;
}

// Each change of an on-screen text is one timeline line, its text written as a JSON string; labels on
// inactive objects and texts written again unchanged print nothing.
TEST(Session, TimelineShowsEachChangeOfAText) {
    Outcome o = runSession(R"({
      "scene": "scenes/texts.json", "fps": 50, "duration": 1.5,
      "set": [ { "t": 0.5, "object": "Board", "component": "Text", "field": "text", "value": "two\nlines" },
               { "t": 0.5, "object": "Quiet", "component": "Text", "field": "text", "value": "now" },
               { "t": 1.0, "object": "Quiet", "component": "Text", "field": "text", "value": "now" },
               { "t": 1.0, "object": "Hidden", "component": "Text", "field": "text", "value": "still unseen" } ] })");
    EXPECT_EQ(o.code, 0) << o.out << o.err;
    std::vector<std::string> texts;
    std::istringstream lines(o.out);
    for (std::string line; std::getline(lines, line);)
        if (line.find("] text ") != std::string::npos) texts.push_back(line);
    EXPECT_EQ(texts, (std::vector<std::string>{"[    0.020] text Board = \"Hello\"",
                                               "[    0.500] text Board = \"two\\nlines\"",
                                               "[    0.500] text Quiet = \"now\""}))
        << o.out;
}

struct BadSession {
    const char* name;
    const char* text;
    const char* message;
};

class BadSessions : public ::testing::TestWithParam<BadSession> {};

TEST_P(BadSessions, AreRefusedWithExitCode2) {
    Outcome o = runSession(GetParam().text);
    EXPECT_EQ(o.code, 2) << o.out;
    EXPECT_NE(o.err.find(GetParam().message), std::string::npos) << o.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSessions,
    ::testing::Values(
        BadSession{"syntax", "{ \"scene\": ", "syntax error"},
        BadSession{"noScene", R"({ "fps": 72 })", "scene: a session names its scene"},
        BadSession{"unknownKey", R"({ "scene": "scenes/probe.json", "speed": 2 })",
                   "session.speed: unknown key"},
        BadSession{"missingScene", R"({ "scene": "scenes/none.json" })",
                   "content file 'scenes/none.json' not found"},
        BadSession{"sceneOutside", R"({ "scene": "../secret.json" })", "leaves the content folder"},
        BadSession{"unknownComponent",
                   R"({ "scene": "scenes/probe.json", "expect": [ { "object": "Head", "component": "Nope",
                        "field": "x", "equals": 1 } ] })",
                   "expect[0]: unknown component type 'Nope'"},
        BadSession{"unknownStatic", R"({ "scene": "scenes/probe.json", "watch": [ { "static": "A::b" } ] })",
                   "watch[0]: no run-wide static 'A::b'"},
        BadSession{
            "badTrack",
            R"({ "scene": "scenes/probe.json", "tracks": { "Head": [ { "t": 0, "position": [1, 2] } ] } })",
            "tracks.Head[0].position: expected an array of 3 numbers"},
        BadSession{"expectWithoutCheck",
                   R"({ "scene": "scenes/probe.json", "expect": [ { "object": "Head" } ] })",
                   "expect[0]: expected component and field beside the object"},
        BadSession{
            "microphoneWavMissing",
            R"({ "scene": "scenes/probe.json", "microphone": [ { "t": 1, "wav": "audio/none.wav" } ] })",
            "microphone[0].wav: content file 'audio/none.wav' not found"},
        BadSession{"microphoneWavOutside",
                   R"({ "scene": "scenes/probe.json", "microphone": [ { "wav": "../../secret.wav" } ] })",
                   "microphone[0].wav: content path '../../secret.wav' leaves the content folder"},
        BadSession{"microphoneWithoutWav",
                   R"({ "scene": "scenes/probe.json", "microphone": [ { "t": 1 } ] })",
                   "microphone[0].wav: expected the content path of a sound file"},
        BadSession{"gazeWithoutReticle",
                   R"({ "scene": "scenes/probe.json", "gaze": [ { "t": 1, "object": "Head" } ] })",
                   "gaze: this build has no gaze reticle"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
