/*
 * Checks what a switched-off Logger passes on: sinks get nothing, while observers still receive
 * the line, marked as dropped.
 */
#include "engine/core/Logger.h"

#include <gtest/gtest.h>

TEST(Logger, SwitchDropsLinesBeforeTheSinks) {
    Logger log;
    MemoryLogSink sink;
    log.addSink(&sink);
    log.info("one");
    log.setEnabled(false);
    log.error("two");
    log.setEnabled(true);
    log.warning("three");
    // ASSERT ends the test on a wrong count, because lines[1] is read next.
    ASSERT_EQ(sink.lines.size(), 2u);
    EXPECT_EQ(sink.lines[1].level, LogLevel::Warning);
    EXPECT_FALSE(sink.contains("two"));
}

TEST(Logger, ObserversSeeDroppedLinesMarked) {
    Logger log;
    MemoryLogSink sink, observer;
    log.addSink(&sink);
    log.addObserver(&observer);
    log.setEnabled(false);
    log.info("quiet");
    EXPECT_TRUE(sink.lines.empty());
    ASSERT_EQ(observer.lines.size(), 1u);
    EXPECT_TRUE(observer.lines[0].dropped);
}
