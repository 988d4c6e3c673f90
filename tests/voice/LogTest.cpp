#include <gtest/gtest.h>

#include <regex>

#include "VesperhallWorld.h"

namespace {

using Strings = std::vector<std::string>;

struct LogWorld {
    VesperhallWorld w;
    SceneObject* object = w.scene->createObject("Log");
    Text* label = object->addComponent<Text>();
    Log* log = object->addComponent<Log>();

    std::vector<std::string> engineLines() const {
        std::vector<std::string> out;
        for (const LogLine& line : w.logged.lines)
            out.push_back(line.text);
        return out;
    }
};

// Newest on top, each after its time stamp and ending in a line feed; a text holding line feeds is kept as
// it is. Each addition writes the whole list to the engine log.
TEST(Log, AddsOnTopAndCopiesTheWholeListToTheEngineLog) {
    LogWorld l;
    l.w.frame();  // before its first frame: "log init!"
    l.log->add("first");
    l.log->add("two\nlines");
    EXPECT_EQ(VesperhallWorld::logLines(l.label->text), (Strings{"two\nlines", "first", "log init!"}));
    const std::regex whole(
        R"(\[(\d\d):(\d\d):(\d\d)\] two\nlines\n\[\d\d:\d\d:\d\d\] first\n\[\d\d:\d\d:\d\d\] log init!\n)");
    std::smatch stamp;
    ASSERT_TRUE(std::regex_match(l.label->text, stamp, whole)) << l.label->text;
    EXPECT_LT(std::stoi(stamp[1]), 24);
    EXPECT_LT(std::stoi(stamp[2]), 60);
    EXPECT_LT(std::stoi(stamp[3]), 60);
    const Strings engine = l.engineLines();
    ASSERT_EQ(engine.size(), 3u);
    EXPECT_EQ(engine.back(), l.label->text);
    EXPECT_EQ(VesperhallWorld::logLines(engine[1]), (Strings{"first", "log init!"}));
    EXPECT_EQ(l.w.logged.lines.back().level, LogLevel::Info);
}

TEST(Log, ClearEmptiesTheLabelOnly) {
    LogWorld l;
    l.w.frame();
    l.log->clear();
    l.log->add("only");
    EXPECT_EQ(VesperhallWorld::logLines(l.label->text), Strings{"only"});
    l.log->clear();
    l.w.logged.clear();
    l.log->clear();
    EXPECT_EQ(l.label->text, "");
    EXPECT_TRUE(l.w.logged.lines.empty());
}

// Without a label the line still reaches the engine log; a label added later is used from then on.
TEST(Log, WithoutALabel) {
    VesperhallWorld w;
    SceneObject* object = w.scene->createObject("Log");
    Log* log = object->addComponent<Log>();
    w.frame();
    log->add("lost");
    log->clear();
    ASSERT_EQ(w.logged.lines.size(), 2u);
    EXPECT_EQ(VesperhallWorld::logLines(w.logged.lines[1].text), Strings{"lost"});
    Text* label = object->addComponent<Text>();
    log->add("kept");
    EXPECT_EQ(VesperhallWorld::logLines(label->text), Strings{"kept"});
}

}  // namespace
