#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/SessionRunner.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int code;
    std::string out, err;
};

Outcome runSession(const std::string& text, double every = 0.0, const fs::path& folder = ".") {
    auto file = fs::temp_directory_path() / ("stillroom-snapshots-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << text;
    std::ostringstream out, err;
    SessionRunner runner(STILLROOM_CONTENT_DIR, out, err);
    runner.setProgress(false);
    runner.setSnapshotEvery(every);
    runner.setSnapshotFolder(folder);
    int code = runner.run(file.string());
    fs::remove(file);
    return {code, out.str(), err.str()};
}

TEST(Snapshots, ASessionWritesItsSnapshotsAsPngsOfBothEyesAndNamesThem) {
    const fs::path dir = fs::temp_directory_path() / ("stillroom-shots-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "orb.png";
    Outcome o = runSession(R"({ "scene": "scenes/orb.json", "duration": 1,
        "snapshots": [ { "t": 0.5, "file": "orb.png" } ] })",
                           0.0, dir);
    EXPECT_EQ(o.code, 0) << o.out << o.err;
    EXPECT_NE(o.out.find("[    0.500] snapshot " + file.string()), std::string::npos) << o.out;
    int w = 0, h = 0, n = 0;
    stbi_uc* png = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, 2560);
    EXPECT_EQ(h, 720);
    stbi_image_free(png);

    // Every S seconds, named after the session, into the current folder.
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    o = runSession(R"({ "scene": "scenes/orb.json", "duration": 1 })", 0.5);
    fs::current_path(before);
    EXPECT_EQ(o.code, 0) << o.err;
    const std::string stem = "stillroom-snapshots-" + std::to_string(::getpid());
    EXPECT_TRUE(fs::exists(dir / (stem + "-0.5s.png")));
    EXPECT_TRUE(fs::exists(dir / (stem + "-1.0s.png")));
    fs::remove_all(dir);
}

TEST(Snapshots, ASnapshotThatCannotBeWrittenFailsTheRun) {
    const fs::path dir = fs::weakly_canonical(fs::temp_directory_path());
    Outcome o = runSession(R"({ "scene": "scenes/orb.json", "duration": 0.1,
        "snapshots": [ { "t": 0, "file": "no-such-folder/x.png" } ] })",
                           0.0, dir);
    EXPECT_EQ(o.code, 1);
    EXPECT_NE(o.out.find("FAILED snapshot " + (dir / "no-such-folder/x.png").string()), std::string::npos)
        << o.out;
}

TEST(Snapshots, BadEntriesAreRefusedWithExitCode2) {
    struct Case {
        // Goes into the snapshots array as it stands, so it need not be an object: the last case
        // is a bare string.
        const char* entry;
        const char* message;
    } cases[] = {
        {R"({ "t": 1, "file": "x.jpg" })", "snapshots[0].file: expected a file name ending in .png"},
        {R"({ "t": -1, "file": "x.png" })", "snapshots[0].t: expected a time in seconds from 0"},
        {R"({ "t": 5, "file": "x.png" })", "snapshots[0].t: after the end of the session (2.0 s)"},
        {R"({ "t": 1, "file": "x.png", "size": 3 })", "snapshots[0].size: unknown key"},
        {R"("x.png")", "snapshots[0]: expected {\"t\": seconds"},
    };
    for (const Case& c : cases) {
        Outcome o =
            runSession(std::string(R"({ "scene": "scenes/orb.json", "duration": 2, "snapshots": [ )") +
                       c.entry + " ] }");
        EXPECT_EQ(o.code, 2) << c.entry;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    }
}

}  // namespace
