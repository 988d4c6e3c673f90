#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/ContentPaths.h"
#include "engine/assets/LoadError.h"

namespace {

namespace fs = std::filesystem;

// A content folder beside a folder outside it, with links from one to the other.
struct LinkedContent : ::testing::Test {
    // Must stay declared before content and outside, since members are initialised in order of
    // declaration and both are built from it.
    fs::path base = fs::temp_directory_path() / ("stillroom-paths-" + std::to_string(::getpid()));
    fs::path content = base / "content";
    fs::path outside = base / "outside";

    void SetUp() override {
        // Clears what a broken-off run with the same process id may have left, as create_symlink
        // fails on a name that exists.
        fs::remove_all(base);
        fs::create_directories(content / "scenes");
        fs::create_directories(content / "StreamingAssets/Vesperhall/acousticModels");
        fs::create_directories(outside / "model");
        std::ofstream(content / "scenes/a.json") << "{}";
        std::ofstream(outside / "secret.json") << "{}";
        std::ofstream(outside / "model/mdef") << "#";
        // A relative target is read from the link's own folder, so this points at scenes/a.json.
        fs::create_symlink("a.json", content / "scenes/alias.json");
        fs::create_symlink(outside / "secret.json", content / "scenes/secret.json");
        fs::create_directory_symlink(outside, content / "shared");
        fs::create_directory_symlink(outside / "model",
                                     content / "StreamingAssets/Vesperhall/acousticModels/en_US");
    }
    void TearDown() override { fs::remove_all(base); }

    // Returns the refusal's message, or an empty string if the path was accepted, which then fails
    // the caller's comparison.
    std::string refusal(const char* path) {
        try {
            ContentPaths(content).existing(path);
        } catch (const LoadError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(LinkedContent, LinksAreFollowedAndMayNotLeadOut) {
    ContentPaths paths(content);
    EXPECT_EQ(paths.existing("scenes/alias.json"), fs::canonical(content / "scenes/a.json"));
    EXPECT_EQ(refusal("scenes/secret.json"),
              "content path 'scenes/secret.json' leads out of the content folder through a link (to '" +
                  fs::canonical(outside / "secret.json").string() + "')");
    EXPECT_NE(refusal("shared/secret.json").find("'shared/secret.json' leads out of the content folder"),
              std::string::npos);
    EXPECT_NE(refusal("shared/../../outside/secret.json").find("leaves the content folder"),
              std::string::npos);
    // The acoustic-model folders may link to the models the system installs, for the model's own files.
    EXPECT_EQ(paths.existing("StreamingAssets/Vesperhall/acousticModels/en_US/mdef"),
              fs::canonical(outside / "model/mdef"));
    EXPECT_EQ(paths.resolve("StreamingAssets/Vesperhall/acousticModels/en_US"),
              fs::canonical(outside / "model"));
    // Not for an asset of another kind placed there.
    for (const char* asset : {"StreamingAssets/Vesperhall/acousticModels/en_US/x.wav",
                              "StreamingAssets/Vesperhall/acousticModels/en_US/x.png",
                              "StreamingAssets/Vesperhall/acousticModels/en_US/sub/mdef"}) {
        std::ofstream(outside / "model" / fs::path(asset).filename()) << "#";
        EXPECT_NE(refusal(asset).find("leads out of the content folder through a link"), std::string::npos)
            << asset;
    }
}

}  // namespace
