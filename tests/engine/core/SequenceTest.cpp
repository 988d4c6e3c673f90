/*
 * Exercises timed sequences, coroutines that a component starts with run() and that wait for a
 * time, a frame or another sequence. Timeline supplies sequences that log their steps, and the
 * tests advance a simulated clock of 72 frames per second and then read the log or the handle. The
 * first step runs inside run() itself; later ones run as the world steps or when an awaited
 * sequence ends.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/SimulatedClock.h"
#include "engine/core/World.h"

namespace {

struct Timeline : Component {
    std::vector<std::string> log;
    // Stays -1 until wait() resumes, so a sequence that never woke cannot match an expected frame.
    std::int64_t resumedFrame = -1;
    SequenceHandle handle;

    Sequence wait(double s) {
        log.push_back("begin");
        co_await seconds(s);
        resumedFrame = time().frameCount();
        log.push_back("end");
    }
    // Logs before each wait, so the last wait is followed by no entry: frames(2) logs twice and
    // ends on the second frame after its start.
    Sequence frames(int n) {
        for (int i = 0; i < n; ++i) {
            log.push_back("frame " + std::to_string(i));
            co_await nextFrame();
        }
    }
    Sequence parent() {
        log.push_back("parent begins");
        co_await run(frames(2));
        log.push_back("parent ends at " + std::to_string(time().frameCount()));
    }
    Sequence waitFor(SequenceHandle other) {
        co_await other;
        log.push_back("woken at " + std::to_string(time().frameCount()));
    }
    Sequence thrower() {
        // Waits first so that the exception comes from a step resumed during a frame and not from
        // inside run().
        co_await nextFrame();
        throw std::runtime_error("bad step");
    }
};

struct SequenceFixture : ::testing::Test {
    World world{std::make_unique<SimulatedClock>(72.0)};
    Timeline* t = world.scenes().createScene("s").createObject("obj")->addComponent<Timeline>();
};

TEST_F(SequenceFixture, FirstStepRunsInsideTheCaller) {
    t->handle = t->run(t->wait(1.0));
    EXPECT_EQ(t->log, std::vector<std::string>{"begin"});
    EXPECT_TRUE(t->handle.running());
}

TEST_F(SequenceFixture, LongWaitResumesOnTheRightFrame) {
    // Moves the start away from frame 0, so the expected frame has to be counted from where the
    // wait began.
    world.runFrames(10);
    std::int64_t startFrame = world.time().frameCount();
    double startTime = world.time().timeAsDouble();
    t->run(t->wait(120.0));
    // Runs one second past the wait, so a late resume is still recorded and shows up as a wrong
    // number.
    world.runUntil(startTime + 121.0);
    // 120 s at 72 fps is 8640 frames after the frame it started in.
    EXPECT_EQ(t->resumedFrame, startFrame + 8640);
}

TEST_F(SequenceFixture, NextFrameWaitsOneFrameEach) {
    t->run(t->frames(3));
    EXPECT_EQ(t->log.size(), 1u);
    world.step();
    EXPECT_EQ(t->log.size(), 2u);
    world.runFrames(5);
    EXPECT_EQ(t->log.back(), "frame 2");
}

TEST_F(SequenceFixture, StoppedSequenceNeverResumes) {
    t->handle = t->run(t->wait(0.1));
    t->handle.stop();
    // About 0.42 s at 72 frames per second, well past the 0.1 s the sequence would have waited.
    world.runFrames(30);
    EXPECT_EQ(t->log, std::vector<std::string>{"begin"});
    EXPECT_FALSE(t->handle.running());
}

TEST_F(SequenceFixture, ParentContinuesWhenChildEnds) {
    t->run(t->parent());
    world.runFrames(4);
    // Started before frame 1: the child steps now and in frame 1, ends in frame 2; the parent goes on at
    // once.
    EXPECT_EQ(t->log, (std::vector<std::string>{"parent begins", "frame 0", "frame 1", "parent ends at 2"}));
}

TEST_F(SequenceFixture, StoppingASequenceWakesTheOneWaitingOnIt) {
    SequenceHandle child = t->run(t->frames(100));
    SequenceHandle waiter = t->run(t->waitFor(child));
    world.runFrames(3);
    t->log.clear();
    child.stop();  // the waiter goes on at once: a stopped sequence has ended
    EXPECT_EQ(t->log, std::vector<std::string>{"woken at 3"});
    EXPECT_FALSE(waiter.running());
}

TEST_F(SequenceFixture, DeactivationAndDestroyEndSequences) {
    // Far longer than the test runs, so only the deactivation, and later the destruction, can end
    // it.
    SequenceHandle handle = t->run(t->frames(100));
    t->gameObject().setActive(false);
    EXPECT_FALSE(handle.running());
    t->gameObject().setActive(true);
    handle = t->run(t->frames(100));
    world.scenes().activeScene()->destroy(t->gameObject());
    world.step();
    EXPECT_FALSE(handle.running());
    EXPECT_EQ(world.scenes().activeScene()->sequences().count(), 0u);
}

TEST_F(SequenceFixture, ThrowingStepIsLoggedAndEnds) {
    MemoryLogSink sink;
    world.log().addSink(&sink);
    t->handle = t->run(t->thrower());
    world.runFrames(2);
    EXPECT_FALSE(t->handle.running());
    EXPECT_TRUE(sink.contains("timed sequence threw: bad step"));
    // The sink is local while the world belongs to the fixture and outlives it, so it is taken out
    // first.
    world.log().removeSink(&sink);
}

TEST_F(SequenceFixture, InactiveObjectCannotStartOne) {
    t->gameObject().setActive(false);
    EXPECT_FALSE(t->run(t->wait(1.0)).running());
    // Not even "begin" is logged: the body was not run up to its first wait.
    EXPECT_TRUE(t->log.empty());
}

}  // namespace
