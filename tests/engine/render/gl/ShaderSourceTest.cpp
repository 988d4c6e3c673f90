#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/render/gl/ShaderSource.h"

namespace {

// A content folder in memory: file -> text.
ShaderSource::Reader files(std::map<std::string, std::string> texts) {
    return [texts](const std::string& file) -> std::optional<std::string> {
        auto it = texts.find(file);
        if (it == texts.end()) return std::nullopt;
        return it->second;
    };
}

TEST(ShaderSource, AnIncludeIsReplacedByItsFileWithLineDirectivesKeepingEachFilesOwnLines) {
    auto read = files({{"shaders/A.glsl", "a1\n//! include B\na3\n"}, {"shaders/B.glsl", "b1\nb2\n"}});
    std::string error;
    auto s = ShaderSource::expand("m1\n//! include A\nm3\n", "shaders/M.glsl", read, error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->text,
              "m1\n"
              "#line 1 1\na1\n"
              "#line 1 2\nb1\nb2\n#line 3 1\n"
              "a3\n#line 3 0\n"
              "m3\n");
    EXPECT_EQ(s->files, (std::vector<std::string>{"shaders/M.glsl", "shaders/A.glsl", "shaders/B.glsl"}));
}

TEST(ShaderSource, AFileIncludedTwiceComesOnceAndLinesStayInPlace) {
    auto read = files({{"shaders/A.glsl", "//! include C\n"}, {"shaders/C.glsl", "c\n"}});
    std::string error;
    auto s = ShaderSource::expand("//! include A\n//! include C\nm3\n", "shaders/M.glsl", read, error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->text, "#line 1 1\n#line 1 2\nc\n#line 2 1\n#line 2 0\n\nm3\n");
}

TEST(ShaderSource, FaultyIncludesAreNamedWithTheirFileAndLine) {
    auto read = files({{"shaders/Loop.glsl", "x\n//! include Back\n"},
                       {"shaders/Back.glsl", "//! include Loop\n"},
                       {"shaders/Set.glsl", "//! blend alpha\n"}});
    struct Case {
        const char* source;
        const char* error;
    } cases[] = {
        {"//! include Nowhere\n", "shaders/M.glsl:1: no shader Nowhere to include (shaders/Nowhere.glsl)"},
        {"\n//! include\n", "shaders/M.glsl:2: an include names no shader"},
        {"//! include Loop\n",
         "shaders/Back.glsl:1: the include of Loop leads back to itself "
         "(shaders/Loop.glsl -> shaders/Back.glsl -> shaders/Loop.glsl)"},
        {"//! include M\n",
         "shaders/M.glsl:1: the include of M leads back to itself (shaders/M.glsl -> shaders/M.glsl)"},
        {"//! include Set\n",
         "shaders/Set.glsl:1: an included file takes no settings (they belong in the shader itself)"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ShaderSource::expand(c.source, "shaders/M.glsl", read, error)) << c.source;
        EXPECT_EQ(error, c.error) << c.source;
    }
}

}  // namespace
