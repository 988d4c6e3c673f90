#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "SessionProbe.h"
#include "app/SessionRunner.h"

int SessionProbe::count = 0;

namespace {

const std::string kContent = STILLROOM_TEST_DATA "/app";

struct Outcome {
    int code;
    std::string out, err;
};

Outcome runSession(const std::string& text, bool quiet = false) {
    auto file = std::filesystem::temp_directory_path() /
                ("stillroom-session-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << text;
    std::ostringstream out, err;
    SessionRunner runner(kContent, out, err);
    runner.setProgress(false);
    runner.setQuiet(quiet);
    runner.setExtraTypes([](TypeRegistry& r) { r.component<SessionProbe>("SessionProbe"); });
    int code = runner.run(file.string());
    std::filesystem::remove(file);
    return {code, out.str(), err.str()};
}

TEST(Session, ExpectationsThatHold) {
    // The track moves Head from y 1 at 0 s to y 2 at 1 s, so at 0.5 s it is halfway, at 1.5. An
    // expectation without a time is checked at the end of the run, where the track has passed its
    // last key and Head still holds y 2.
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
    // Room/Lamp is inactive in this scene and nothing logs PortalOpened, so two of the three
    // expectations fail. The third holds and must still be reported: a failure does not keep the
    // others from being checked.
    Outcome o = runSession(R"({
      "scene": "scenes/probe.json", "duration": 1,
      "expect": [ { "object": "Room/Lamp", "active": true },
                  { "log": "PortalOpened", "count": 1 },
                  { "object": "Head", "component": "Transform", "field": "position", "equals": [0, 0, 0] } ] })");
    EXPECT_EQ(o.code, 1);
    EXPECT_NE(o.out.find("FAILED Room/Lamp active true (seen inactive"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("FAILED log \"PortalOpened\" count 1 (seen 0 lines"), std::string::npos) << o.out;
    // Five blanks pad ok to the width of FAILED and its one blank: 2 + 5 and 6 + 1 are both 7.
    EXPECT_NE(o.out.find("ok     Head.Transform.position equals [0,0,0]"), std::string::npos) << o.out;
}

// audio/tone.wav: 0.1 s of 440 Hz, made with
//   sox -n -r 16000 -b 16 -c 1 audio/tone.wav synth 0.1 sine 440 gain -12
TEST(Session, MicrophoneEntriesPlayIntoTheSimulatedMicrophone) {
    // The entries stand out of order, 0.5 before 0.2, so the test also shows that they play by
    // time and not by their place in the list.
    Outcome o = runSession(R"({
      "scene": "scenes/probe.json", "fps": 50, "duration": 1,
      "microphone": [ { "t": 0.5, "wav": "audio/tone.wav" }, { "t": 0.2, "wav": "audio/tone.wav" } ] })");
    EXPECT_EQ(o.code, 0) << o.out << o.err;
    const auto first = o.out.find("[    0.200] microphone audio/tone.wav");
    EXPECT_NE(first, std::string::npos) << o.out;
    // Searching on from the first match demands that the 0.5 s line comes after it. If the first
    // was not found, first is npos and this search fails as well.
    EXPECT_NE(o.out.find("[    0.500] microphone audio/tone.wav", first), std::string::npos) << o.out;
}

// Keys of local poses place an object within its parent, so it goes along when the parent moves.
TEST(Session, LocalKeysPoseAnObjectWithinItsParent) {
    Outcome o = runSession(R"({
      "scene": "scenes/calls.json", "fps": 50, "duration": 1,
      "tracks": { "Room": [ { "t": 0, "position": [0, 0, 0] }, { "t": 1, "position": [4, 0, 0] } ],
                  "Room/Lamp": [ { "t": 0, "localPosition": [0, 2, 0], "localRotation": [0, 90, 0] } ] },
      "expect": [
        { "t": 0.5, "object": "Room/Lamp", "component": "Transform", "field": "position", "equals": [2, 2, 0],
          "tolerance": 0.001 },
        { "object": "Room/Lamp", "component": "Transform", "field": "localPosition", "equals": [0, 2, 0] } ] })");
    EXPECT_EQ(o.code, 0) << o.out << o.err;
}

// A press lasts one frame, held or let go in the same frame; an axis holds its value until the next entry.
TEST(Session, InputEntriesFeedThePolledInput) {
    Outcome o = runSession(R"({
      "scene": "scenes/calls.json", "fps": 50, "duration": 2,
      "input": [ { "t": 0.5, "axis": "Horizontal", "value": 1 }, { "t": 1.5, "axis": "Horizontal", "value": -0.5 },
                 { "t": 0.2, "button": "Jump", "down": true }, { "t": 0.6, "button": "Jump", "down": false },
                 { "t": 0.8, "button": "Jump", "down": true },
                 { "t": 1, "mouseButton": 0, "down": true }, { "t": 1, "mouseButton": 0, "down": false } ],
      "expect": [
        { "t": 1, "object": "Caller", "component": "SessionProbe", "field": "horizontal", "equals": 1 },
        { "object": "Caller", "component": "SessionProbe", "field": "horizontal", "equals": -0.5 },
        { "object": "Caller", "component": "SessionProbe", "field": "jumps", "equals": 2 },
        { "object": "Caller", "component": "SessionProbe", "field": "clicks", "equals": 1 } ] })");
    EXPECT_EQ(o.code, 0) << o.out << o.err;
    EXPECT_NE(o.out.find("[    0.200] input Jump down"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("[    0.500] input Horizontal 1"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("[    1.000] input mouse 0 up"), std::string::npos) << o.out;
}

TEST(Session, GazeTurnsTheHeadTowardItsObjectAndAwayAgain) {
    // Away, the head gets back the rotation it had; a head on a track follows its track (which turned on
    // meanwhile) at once.
    const struct {
        // JSON put in front of the gaze list. Unless empty it has to end in a comma, or the
        // session would not parse.
        const char* tracks;
        // The yaw in degrees wanted at 3 s, when the second gaze ends: 0 is the rotation Head had
        // before, 90 the track's last key.
        const char* finalYaw;
    } cases[] = {
        {"", "0"},
        {R"("tracks": { "Head": [ { "t": 0, "rotation": [0, 0, 0] }, { "t": 2, "rotation": [0, 0, 0] },
                                  { "t": 2.8, "rotation": [0, 90, 0] } ] },)",
         "90"},
    };
    for (const auto& c : cases) {
        // Gazes hold from 0.5 to 1.5 s and from 2.5 to 3 s, so the checks at 1 and 2.8 s want yaw
        // 315, which is -45, and the check at 2 s wants 0. In the second case the track already
        // says 90 at 2.8 s, so 315 there shows that a gaze wins over a track. The bare name Left
        // must give the same yaw as the path Menu/Left.
        Outcome o = runSession(
            std::string(R"({ "scene": "scenes/gaze.json", "fps": 50, "duration": 4, )") + c.tracks +
            R"( "gaze": [ { "t": 0.5, "object": "Menu/Left" }, { "t": 1.5, "object": null },
                                             { "t": 2.5, "object": "Left" }, { "t": 3, "object": null },
                                             { "t": 3.5, "object": "Nobody" } ],
              "expect": [ { "t": 1, "object": "Head", "component": "Transform", "field": "eulerAngles",
                            "equals": [0, 315, 0], "tolerance": 0.01 },
                          { "t": 2, "object": "Head", "component": "Transform", "field": "eulerAngles",
                            "equals": [0, 0, 0], "tolerance": 0.01 },
                          { "t": 2.8, "object": "Head", "component": "Transform", "field": "eulerAngles",
                            "equals": [0, 315, 0], "tolerance": 0.01 },
                          { "t": 3, "object": "Head", "component": "Transform", "field": "eulerAngles",
                            "equals": [0, )" +
            c.finalYaw + R"(, 0], "tolerance": 0.01 } ] })");
        EXPECT_EQ(o.code, 1) << o.out << o.err;  // the gaze at an object that is not there fails the run
        EXPECT_NE(o.out.find("[    0.500] gaze Menu/Left"), std::string::npos) << o.out;
        EXPECT_NE(o.out.find("[    1.500] gaze away"), std::string::npos) << o.out;
        EXPECT_NE(o.out.find("[    3.500] FAILED gaze Nobody: no such object in the scene"),
                  std::string::npos)
            << o.out;
        // The exit code is 1 in any case because of Nobody, so it cannot tell whether the
        // rotations held. The absence of this text does.
        EXPECT_EQ(o.out.find("FAILED Head"), std::string::npos) << o.out;
    }
}

// A gaze entry aims at the centre of the object's collider: off the object's origin, scaled with it
// ((2, 1, 5) for the ship, 21.80 degrees right), and on a child of a body the child's own ((-4, 1, 5),
// 38.66 degrees left).
TEST(Session, GazeAimsAtTheCentreOfTheObjectsCollider) {
    Outcome o = runSession(R"({ "scene": "scenes/gaze-colliders.json", "fps": 50, "duration": 2.5,
      "gaze": [ { "t": 0.5, "object": "Ship" }, { "t": 1.5, "object": "Ship/Wing" } ],
      "expect": [ { "t": 1, "object": "Head", "component": "Transform", "field": "eulerAngles",
                    "equals": [0, 21.8014, 0], "tolerance": 0.01 },
                  { "t": 2, "object": "Head", "component": "Transform", "field": "eulerAngles",
                    "equals": [0, 321.3402, 0], "tolerance": 0.01 } ] })");
    EXPECT_EQ(o.code, 0) << o.out << o.err;
}

// Each change of an on-screen text is one timeline line, its text written as a JSON string; labels on
// inactive objects and texts written again unchanged print nothing.
TEST(Session, TimelineShowsEachChangeOfAText) {
    // Inside the raw string the \n is a JSON escape, so Board gets a real line break, which the
    // timeline writes as an escape again. That is why the expected C++ literal below doubles the
    // backslash.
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
    // Comparing the whole list fixes both order and number. Board's first text appears with the
    // first frame, at 1 / 50 = 0.020 s, and nothing is printed at 1.0 s, when Quiet gets the same
    // text again and Hidden is inactive.
    EXPECT_EQ(texts, (std::vector<std::string>{"[    0.020] text Board = \"Hello\"",
                                               "[    0.500] text Board = \"two\\nlines\"",
                                               "[    0.500] text Quiet = \"now\""}))
        << o.out;
}

// Counts overlapping matches too, since each search starts one character after the last match:
// "aa" is found twice in "aaa".
size_t occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(Session, CallsRunAtTheirTimesBeforeTheFrame) {
    // The calls stand out of order and run by time: count is 1 at 1.3 s, after the call at 1.2 s
    // alone, and 2 at the end. Frames are 0.02 s apart, so the window from 0.49 to 0.51 s takes in
    // just the frame at 0.50 s.
    Outcome o = runSession(R"({
      "scene": "scenes/calls.json", "fps": 50, "duration": 2,
      "call": [ { "t": 1.2, "static": "SessionProbe::CountUp" },
                { "t": 0.5, "object": "Caller", "component": "SessionProbe", "method": "Say", "args": ["hello"] },
                { "t": 1.5, "static": "SessionProbe::CountUp", "args": [] } ],
      "expect": [ { "t": 1.3, "static": "SessionProbe::count", "equals": 1 },
                  { "static": "SessionProbe::count", "equals": 2 },
                  { "log": "hello", "count": 1, "after": 0.49, "before": 0.51 } ] })");
    EXPECT_EQ(o.code, 0) << o.out << o.err;
    // A single search text across both lines requires the logged line to follow its call directly,
    // with the same time.
    EXPECT_NE(o.out.find("[    0.500] call Caller.SessionProbe.Say(\"hello\")\n"
                         "[    0.500] info: hello\n"),
              std::string::npos)
        << o.out;
    EXPECT_NE(o.out.find("[    1.200] call SessionProbe::CountUp()"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("[    1.500] call SessionProbe::CountUp()"), std::string::npos) << o.out;
}

TEST(Session, ALogCountHoldsForExactlyThatManyLines) {
    Outcome o = runSession(R"({
      "scene": "scenes/calls.json", "fps": 50, "duration": 1,
      "call": [ { "t": 0.5, "object": "Caller", "component": "SessionProbe", "method": "Say", "args": ["hello"] },
                { "t": 0.7, "object": "Caller", "component": "SessionProbe", "method": "Say", "args": ["hello"] } ],
      "expect": [ { "log": "hello", "count": 1 }, { "log": "hello", "count": 2 }, { "log": "hello", "count": 3 } ] })");
    EXPECT_EQ(o.code, 1) << o.out;
    EXPECT_EQ(occurrences(o.out, "FAILED log \"hello\" count 1"), 1u) << o.out;
    EXPECT_EQ(occurrences(o.out, "FAILED log \"hello\" count 3"), 1u) << o.out;
    EXPECT_EQ(occurrences(o.out, "FAILED log"), 2u) << o.out;
}

TEST(Session, CallOnAMissingObjectFailsTheRun) {
    // Whether an object is there is settled when the call is made, so this is a failure of the
    // run, code 1, while an unknown component type or method is refused with code 2.
    Outcome o = runSession(R"({
      "scene": "scenes/calls.json", "duration": 1,
      "call": [ { "t": 0.5, "object": "Nobody", "component": "SessionProbe", "method": "Say", "args": ["x"] } ] })");
    EXPECT_EQ(o.code, 1) << o.out;
    EXPECT_NE(o.out.find("FAILED call Nobody.SessionProbe.Say(\"x\"): no SessionProbe on an object 'Nobody'"),
              std::string::npos)
        << o.out;
}

TEST(Session, ALineRepeatedOverConsecutiveFramesPrintsOnceWithItsCountAndSpan) {
    // The sum behind 52: chatty is on for the updates from 0.50 to 0.98 s, 25 frames, and from
    // 1.50 to 2.00 s, 26 frames, and Say adds one line more. A set acts before the update of its
    // frame, so there is a tick at 0.50 but none at 1.00.
    Outcome o = runSession(R"({
      "scene": "scenes/calls.json", "fps": 50, "duration": 2,
      "set": [ { "t": 0.5, "object": "Caller", "component": "SessionProbe", "field": "chatty", "value": true },
               { "t": 1.0, "object": "Caller", "component": "SessionProbe", "field": "chatty", "value": false },
               { "t": 1.5, "object": "Caller", "component": "SessionProbe", "field": "chatty", "value": true } ],
      "call": [ { "t": 1.52, "object": "Caller", "component": "SessionProbe", "method": "Say", "args": ["tick"] } ],
      "expect": [ { "log": "tick", "count": 52 } ] })");
    EXPECT_EQ(o.code, 0) << o.out;
    // 0.50 to 0.98 is 25 frames; the next event ends the run.
    EXPECT_NE(o.out.find("[    0.500] info: tick (25 times, 0.500 to 0.980)\n"
                         "[    1.000] set Caller.SessionProbe.chatty = false\n"),
              std::string::npos)
        << o.out;
    // From 1.50 a run of one (printed plainly) is broken by the call's event; the same line said by the call
    // starts the next run, which the updates of the same and the following frames continue.
    EXPECT_NE(o.out.find("[    1.500] info: tick\n"
                         "[    1.520] call Caller.SessionProbe.Say(\"tick\")\n"
                         "[    1.520] info: tick (26 times, 1.520 to 2.000)\n"),
              std::string::npos)
        << o.out;
    // Three printed lines stand for the 52 logged ones: 25 + 1 + 26.
    EXPECT_EQ(occurrences(o.out, "info: tick"), 3u) << o.out;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// The last line gives the verdict; --quiet keeps only the failures and that line.
TEST(Session, RunEndsWithItsSummaryAndQuietKeepsOnlyTheFailures) {
    const std::string session = R"({
      "scene": "scenes/calls.json", "fps": 50, "duration": 1,
      "call": [ { "t": 0.5, "object": "Nobody", "component": "SessionProbe", "method": "Say", "args": ["x"] },
                { "t": 0.6, "object": "Caller", "component": "SessionProbe", "method": "Say", "args": ["hi"] } ],
      "expect": [ { "log": "hi", "count": 1 }, { "log": "hi", "count": 2 }, { "object": "Room/Lamp", "active": true } ] })";
    for (bool quiet : {false, true}) {
        SCOPED_TRACE(quiet ? "quiet" : "full");
        Outcome o = runSession(session, quiet);
        EXPECT_EQ(o.code, 1) << o.out;
        const auto lines = linesOf(o.out);
        ASSERT_FALSE(lines.empty());
        const std::regex summary(
            R"(summary FAILED: 3 expectations, 2 passed, 1 failed, 1 other step failed; 1\.000 s simulated in )"
            R"(\d+\.\d\d s wall time, 50 frames, 0 snapshots written)");
        EXPECT_TRUE(std::regex_match(lines.back(), summary)) << lines.back();
        if (quiet) {
            EXPECT_EQ(lines.size(), 3u) << o.out;
            EXPECT_NE(o.out.find("[    0.500] FAILED call Nobody.SessionProbe.Say"), std::string::npos)
                << o.out;
            EXPECT_NE(o.out.find("\nFAILED log \"hi\" count 2 (seen 1 line"), std::string::npos) << o.out;
        } else {
            EXPECT_NE(o.out.find("ok     log \"hi\" count 1"), std::string::npos) << o.out;
            EXPECT_NE(o.out.find("[    0.600] info: hi"), std::string::npos) << o.out;
        }
    }
    Outcome ok = runSession(R"({ "scene": "scenes/calls.json", "fps": 10, "duration": 0.5,
                                 "expect": [ { "object": "Room/Lamp", "active": true } ] })");
    EXPECT_EQ(ok.code, 0);
    EXPECT_NE(
        linesOf(ok.out).back().find("summary ok: 1 expectation, 1 passed, 0 failed; 0.500 s simulated in "),
        std::string::npos)
        << ok.out;
}

// The legend says once what a switched-off log means; the timeline shows where it switched, and lines are
// not marked one by one.
TEST(Session, LegendAtTheTopAndTheLogSwitchShownWhereItChanges) {
    Outcome o = runSession(R"({
      "scene": "scenes/calls.json", "fps": 50, "duration": 1,
      "call": [ { "t": 0.2, "object": "Caller", "component": "SessionProbe", "method": "Say", "args": ["a"] },
                { "t": 0.4, "object": "Caller", "component": "SessionProbe", "method": "SwitchLog", "args": [false] },
                { "t": 0.5, "object": "Caller", "component": "SessionProbe", "method": "Say", "args": ["b"] },
                { "t": 0.6, "object": "Caller", "component": "SessionProbe", "method": "Say", "args": ["c"] },
                { "t": 0.7, "object": "Caller", "component": "SessionProbe", "method": "SwitchLog", "args": [true] },
                { "t": 0.8, "object": "Caller", "component": "SessionProbe", "method": "Say", "args": ["d"] } ] })");
    EXPECT_EQ(o.code, 0) << o.out;
    const auto lines = linesOf(o.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines[0].starts_with("legend: ")) << o.out;
    EXPECT_NE(lines[0].find("engine log off"), std::string::npos) << lines[0];
    std::vector<std::string> logged;
    for (const auto& line : lines)
        if (line.find("info: ") != std::string::npos || line.find("engine log o") != std::string::npos)
            if (!line.starts_with("legend")) logged.push_back(line);
    EXPECT_EQ(logged, (std::vector<std::string>{"[    0.200] info: a", "[    0.500] engine log off",
                                                "[    0.500] info: b", "[    0.600] info: c",
                                                "[    0.800] engine log on", "[    0.800] info: d"}))
        << o.out;
}

// A text or a log line that grew by whole lines (the on-screen log's list) shows the lines added.
TEST(Session, TextsAndLogLinesThatGrowByLinesShowTheLinesAdded) {
    Outcome o = runSession(R"({
      "scene": "scenes/texts.json", "fps": 50, "duration": 1,
      "set": [ { "t": 0.2, "object": "Board", "component": "Text", "field": "text", "value": "one\n" },
               { "t": 0.4, "object": "Board", "component": "Text", "field": "text", "value": "two\none\n" },
               { "t": 0.6, "object": "Board", "component": "Text", "field": "text", "value": "two\none\nthree\n" },
               { "t": 0.8, "object": "Board", "component": "Text", "field": "text", "value": "two\nthree\n" } ] })");
    EXPECT_EQ(o.code, 0) << o.out;
    std::vector<std::string> texts;
    for (const auto& line : linesOf(o.out))
        if (line.find("] text ") != std::string::npos) texts.push_back(line);
    EXPECT_EQ(texts, (std::vector<std::string>{"[    0.020] text Board = \"Hello\"",
                                               "[    0.200] text Board = \"one\\n\"",
                                               "[    0.400] text Board = \"two\\n\" + the 1 line before",
                                               "[    0.600] text Board = the 2 lines before + \"three\\n\"",
                                               "[    0.800] text Board = \"two\\nthree\\n\""}))
        << o.out;

    Outcome logged = runSession(R"({
      "scene": "scenes/calls.json", "fps": 50, "duration": 1,
      "call": [ { "t": 0.2, "object": "Caller", "component": "SessionProbe", "method": "Say", "args": ["x\n"] },
                { "t": 0.4, "object": "Caller", "component": "SessionProbe", "method": "Say", "args": ["y\nx\n"] },
                { "t": 0.6, "object": "Caller", "component": "SessionProbe", "method": "Say", "args": ["zy\nx\n"] } ] })");
    EXPECT_NE(logged.out.find("[    0.200] info: x\n[    0.400] call"), std::string::npos) << logged.out;
    EXPECT_NE(logged.out.find("[    0.400] info: y + the 1 line before\n"), std::string::npos) << logged.out;
    EXPECT_NE(logged.out.find("[    0.600] info: zy\nx\n"), std::string::npos) << logged.out;
}

TEST(Session, TargetsAreFoundAgainAfterADestroyAndASceneLoad) {
    // The session starts in the scene with build index 1, where Room/Lamp is active and Caller
    // exists. Load brings in scene 0, where the lamp is inactive and there is no Caller. The track
    // has to move the new scene's Head, which stands at the origin without one, or the last
    // expectation would fail.
    Outcome o = runSession(R"({
      "scene": "scenes/calls.json", "fps": 50, "duration": 1,
      "tracks": { "Head": [ { "t": 0, "position": [0, 5, 0] } ] },
      "call": [ { "t": 0.3, "object": "Caller", "component": "SessionProbe", "method": "Remove", "args": ["Room/Lamp"] },
                { "t": 0.5, "object": "Caller", "component": "SessionProbe", "method": "Load", "args": [0] } ],
      "watch": [ { "object": "Room/Lamp" }, { "object": "Caller", "component": "SessionProbe", "field": "chatty" } ],
      "expect": [ { "t": 0.4, "scene": 1 }, { "scene": 0 },
                  { "object": "Head", "component": "Transform", "field": "position", "equals": [0, 5, 0] } ] })");
    EXPECT_EQ(o.code, 0) << o.out;
    EXPECT_NE(o.out.find("[    0.020] watch Room/Lamp = true\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("[    0.300] watch Room/Lamp = (no object 'Room/Lamp')\n"), std::string::npos)
        << o.out;
    EXPECT_NE(o.out.find("[    0.500] scene probe (index 0)\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("[    0.500] watch Room/Lamp = false\n"), std::string::npos) << o.out;
    // For a watch, a missing target is a value to print and not a failure: the run still ends with
    // code 0.
    EXPECT_NE(o.out.find("[    0.500] watch Caller.SessionProbe.chatty = (no object 'Caller')\n"),
              std::string::npos)
        << o.out;
}

// One refused session. name becomes part of the test's name, so gtest wants it unique and made of
// letters, digits or underscores. message need only occur somewhere in err, so it may be a part of
// the full text.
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
        BadSession{"unknownStaticMethod",
                   R"({ "scene": "scenes/probe.json", "call": [ { "t": 1, "static": "A::b" } ] })",
                   "call[0].static: no static method 'A::b'"},
        BadSession{"unknownMethod",
                   R"({ "scene": "scenes/probe.json",
                        "call": [ { "object": "Head", "component": "AudioSource", "method": "Nope" } ] })",
                   "call[0].method: AudioSource has no method 'Nope'"},
        BadSession{"unknownCallComponent",
                   R"({ "scene": "scenes/probe.json",
                        "call": [ { "object": "Head", "component": "Nope", "method": "Play" } ] })",
                   "call[0]: unknown component type 'Nope'"},
        BadSession{"argumentThatDoesNotFit",
                   R"({ "scene": "scenes/probe.json",
                        "call": [ { "object": "Head", "component": "AudioSource", "method": "Play", "args": [1] } ] })",
                   "call[0].args: Head.AudioSource.Play(1): the method takes no argument"},
        BadSession{"twoArguments",
                   R"({ "scene": "scenes/probe.json",
                        "call": [ { "static": "SessionProbe::CountUp", "args": [1, 2] } ] })",
                   "call[0].args: a registered method takes one argument at most"},
        BadSession{"staticBesideAnObject",
                   R"({ "scene": "scenes/probe.json",
                        "call": [ { "static": "SessionProbe::CountUp", "object": "Head" } ] })",
                   "call[0]: give either a static or an object, component and method, not both"},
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
        BadSession{"trackMixesWorldAndLocal",
                   R"({ "scene": "scenes/probe.json", "tracks": { "Head": [ { "t": 0, "position": [0, 1, 0] },
                        { "t": 1, "localPosition": [0, 2, 0] } ] } })",
                   "tracks.Head[1]: the keys of one track are all world poses or all local ones"},
        BadSession{"inputUnknownAxis",
                   R"({ "scene": "scenes/probe.json", "input": [ { "t": 1, "axis": "Lean", "value": 1 } ] })",
                   "input[0].axis: no axis named 'Lean'"},
        BadSession{"inputUnknownButton",
                   R"({ "scene": "scenes/probe.json", "input": [ { "button": "Fire", "down": true } ] })",
                   "input[0].button: no button named 'Fire'"},
        BadSession{"inputMouseButtonOutOfRange",
                   R"({ "scene": "scenes/probe.json", "input": [ { "mouseButton": 3, "down": true } ] })",
                   "input[0].mouseButton: expected 0, 1 or 2, got number 3"},
        BadSession{"inputButtonWithoutDown",
                   R"({ "scene": "scenes/probe.json", "input": [ { "button": "Jump" } ] })",
                   "input[0]: a button entry says whether it is down"},
        BadSession{
            "inputTwoKinds",
            R"({ "scene": "scenes/probe.json", "input": [ { "axis": "Vertical", "button": "Jump" } ] })",
            "input[0]: expected one of axis, action, button or mouseButton"},
        BadSession{"gazeAtANumber",
                   R"({ "scene": "scenes/probe.json", "gaze": [ { "t": 1, "object": 5 } ] })",
                   "gaze[0].object: expected an object path or null, got number 5"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
