/*
 * Checks how text entries are found and read from resource folders. Entry E of bundle B is the
 * file B/E.txt under one of the roots, which are tried in the order given. Each fixture test
 * writes its own small tree below base and reads it back; a name that is refused or not found
 * gives nullopt.
 */
#include "engine/platform/ResourceBundles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

class ResourceBundlesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // folders.
        base = fs::temp_directory_path() /
               ("stillroom-bundles-" + std::to_string(::getpid()) + "-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Files left by a run that ended before TearDown would otherwise be found as entries.
        fs::remove_all(base);
    }
    void TearDown() override { fs::remove_all(base); }

    void write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        // Binary mode keeps line ends as given. The stream is a temporary, so the file is written
        // and closed when the statement ends.
        std::ofstream(file, std::ios::binary) << text;
    }

    fs::path base;
};

TEST_F(ResourceBundlesTest, ReadsEntryFileByteForByte) {
    write(base / "a" / "Ulmavox.Dictionaries" / "EngDictionary.txt",
          "hello HH AH L OW\r\nworld W ER L D\n\n");
    ResourceBundles bundles({base / "a"});
    EXPECT_EQ(bundles.read("Ulmavox.Dictionaries", "EngDictionary"),
              "hello HH AH L OW\r\nworld W ER L D\n\n");
    EXPECT_EQ(bundles.read("Ulmavox.Dictionaries", "RuDictionary"), std::nullopt);
    EXPECT_EQ(bundles.read("Other", "EngDictionary"), std::nullopt);
}

TEST_F(ResourceBundlesTest, FirstRootHoldingTheEntryWins) {
    write(base / "content" / "B" / "Shared.txt", "from content");
    write(base / "generated" / "B" / "Shared.txt", "from generated");
    write(base / "generated" / "B" / "OnlyGenerated.txt", "generated only");
    // A root that doesn't exist is passed over, and the search goes on with the next.
    ResourceBundles bundles({base / "missing-root", base / "content", base / "generated"});
    EXPECT_EQ(bundles.read("B", "Shared"), "from content");
    EXPECT_EQ(bundles.read("B", "OnlyGenerated"), "generated only");
    EXPECT_EQ(bundles.locate("B", "OnlyGenerated"), base / "generated" / "B" / "OnlyGenerated.txt");
}

TEST_F(ResourceBundlesTest, EmptyEntryIsReadAsEmptyText) {
    write(base / "B" / "Empty.txt", "");
    fs::create_directories(base / "B" / "Folder.txt");
    ResourceBundles bundles({base});
    // An empty entry is a present value, distinct from the nullopt of a missing one.
    EXPECT_EQ(bundles.read("B", "Empty"), "");
    EXPECT_EQ(bundles.read("B", "Folder"), std::nullopt);  // a folder is not an entry
}

TEST_F(ResourceBundlesTest, NamesCannotLeaveTheBundleFolder) {
    // A file outside the bundle folder that each refused name would otherwise reach.
    write(base / "root" / "B" / "inner" / "x.txt", "inner");
    // From the folder root/B, "../Secret" leads to this file, and the bundle names "", "." and
    // "../root" lead here with "Secret". The bundle ".." leads to the file one level higher.
    write(base / "root" / "Secret.txt", "secret");
    write(base / "Secret.txt", "secret");
    ResourceBundles bundles({base / "root"});
    const std::vector<std::string> refused = {
        "",         ".",    "..",      "../Secret", "..Secret",    "inner/x",
        "inner\\x", "a..b", ".hidden", "a b",       "/etc/passwd", std::string("Sec\0ret", 7)};
    for (const auto& entry : refused) {
        EXPECT_FALSE(ResourceBundles::isValidName(entry)) << entry;
        EXPECT_EQ(bundles.read("B", entry), std::nullopt) << entry;
    }
    // Bundle names are held to the same rule as entries. "B/inner" with "x" would reach a file
    // that exists, so a nullopt there comes from the refused name.
    for (const char* bundle : {"", "..", "../root", "B/inner", "."}) {
        EXPECT_EQ(bundles.read(bundle, "Secret"), std::nullopt) << bundle;
        EXPECT_EQ(bundles.read(bundle, "x"), std::nullopt) << bundle;
    }
    // Single dots, hyphens, underscores and digits are fine inside a name.
    for (const char* good : {"EngDictionary", "Ulmavox.Dictionaries", "a-b_c.d", "Ru2"})
        EXPECT_TRUE(ResourceBundles::isValidName(good)) << good;
}

TEST(ResourceBundles, DefaultRootsAreContentThenGenerated) {
    auto roots = ResourceBundles::defaultRoots(STILLROOM_CONTENT_DIR);
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0], fs::path(STILLROOM_CONTENT_DIR) / "Resources");
    EXPECT_EQ(roots[1], fs::path(STILLROOM_BUILD_TREE) / "Resources");
}
