/*
 * Checks the text form of Java signatures and a bridge that answers Java calls from C++ handlers.
 * A call goes to the handler defined for its class, is recorded, and returns ok, value and error;
 * failures also reach the world's log. Messages take the opposite way: sendMessage queues them
 * from whichever thread it runs on, and world.step() delivers them to the named object's listener.
 */
#include "engine/platform/FakeJavaBridge.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>

#include "MessageWorld.h"

TEST(JavaSignatureTest, DescriptorsFromArgumentAndResultTypes) {
    const struct {
        std::vector<JavaArg> args;
        JavaType result;
        const char* signature;
    } cases[] = {
        {{}, JavaType::Void, "()V"},
        {{}, JavaType::Boolean, "()Z"},
        {{std::string("word")}, JavaType::Void, "(Ljava/lang/String;)V"},
        {{1.0f}, JavaType::Void, "(F)V"},
        {{std::string("word"), std::string("W ER D")},
         JavaType::Boolean,
         "(Ljava/lang/String;Ljava/lang/String;)Z"},
        {{2.0f, std::string(""), 3.0f}, JavaType::Boolean, "(FLjava/lang/String;F)Z"},
    };
    // The type an argument holds picks its descriptor, not its value: {2.0f, "", 3.0f} gives F,
    // Ljava/lang/String; and F inside the brackets, and the Boolean result adds Z after them.
    for (const auto& c : cases)
        EXPECT_EQ(javaSignature(c.args, c.result), c.signature);
    const JavaArg one[] = {std::string("x")};
    EXPECT_EQ(javaMethodName("com.example.Plugin", "run", one, JavaType::Void),
              "com.example.Plugin.run(Ljava/lang/String;)V");
}

class FakeJavaBridgeTest : public ::testing::Test {
protected:
    // Must stand before the bridge, which is built from w.world; members are destroyed in reverse
    // order, so the bridge also goes first.
    MessageWorld w;
    FakeJavaBridge bridge{w.world};
};

TEST_F(FakeJavaBridgeTest, RecordsEveryCallAndAnswersThroughTheClassHandler) {
    // The handler's results are ok, value and error in that order. Methods it does not name, such
    // as configure, succeed with the value false.
    bridge.defineClass("com.example.Plugin", [](const FakeJavaBridge::Call& call) -> JavaCallResult {
        if (call.method == "isReady") return {true, true, {}};
        if (call.method == "broken") return {false, false, "com.example.Plugin.broken()V: it broke"};
        return {true, false, {}};
    });
    JavaConstruction made = bridge.construct("com.example.Plugin", bridge.currentActivity());
    ASSERT_TRUE(made.object) << made.error;
    EXPECT_EQ(made.object.className(), "com.example.Plugin");

    // The smallest positive float turns to zero if it is flushed or rounded on the way, so finding
    // it unchanged in the record shows that the argument was kept exactly.
    const JavaArg args[] = {std::string("lamb"), std::numeric_limits<float>::denorm_min()};
    EXPECT_TRUE(bridge.call(made.object, "isReady", JavaType::Boolean).value);
    // A void method has no result, whatever the handler says.
    EXPECT_FALSE(bridge.call(made.object, "isReady", JavaType::Void).value);
    EXPECT_TRUE(bridge.callStatic(made.object, "configure", JavaType::Void, args).ok);
    JavaCallResult broken = bridge.call(made.object, "broken", JavaType::Void);
    EXPECT_FALSE(broken.ok);
    EXPECT_EQ(broken.error, "com.example.Plugin.broken()V: it broke");
    EXPECT_TRUE(w.logged.contains("Java bridge: com.example.Plugin.broken()V: it broke"));

    const auto& calls = bridge.calls();
    // The constructor and the four calls after it; the call that failed is recorded too.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].method, "<init>");
    EXPECT_EQ(calls[1].signature(), "()Z");
    EXPECT_EQ(calls[2].signature(), "()V");
    EXPECT_TRUE(calls[3].isStatic);
    EXPECT_EQ(calls[3].signature(), "(Ljava/lang/String;F)V");
    EXPECT_EQ(std::get<float>(calls[3].args[1]), std::numeric_limits<float>::denorm_min());
    EXPECT_FALSE(calls[4].isStatic);
    // Objects are told apart by number, and the first one constructed has number 1.
    EXPECT_EQ(calls[4].object, 1);
}

TEST_F(FakeJavaBridgeTest, MissingClassesObjectsAndActivityAreErrors) {
    JavaConstruction missing = bridge.construct("com.example.Missing", bridge.currentActivity());
    EXPECT_FALSE(missing.object);
    EXPECT_EQ(missing.error, "Java class com.example.Missing not found");

    JavaCallResult none = bridge.call(JavaObject(), "startListening", JavaType::Void);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.error, "no Java object to call startListening()V on");

    bridge.defineClass("com.example.Plugin");
    bridge.setHasActivity(false);
    EXPECT_FALSE(bridge.currentActivity());
    EXPECT_EQ(bridge.construct("com.example.Plugin", bridge.currentActivity()).error,
              "no object to construct Java class com.example.Plugin with");
    // One log line for each failure above: the missing class, the empty object and the missing
    // activity.
    EXPECT_EQ(w.logged.count("Java bridge: "), 3);
}

// The world's message queue takes messages from any thread and delivers them on the main loop, once per
// frame: what was queued before the frame, in the order each thread queued it.
TEST_F(FakeJavaBridgeTest, MessagesFromManyThreadsArriveAtTheNextFrameInTheirOrder) {
    constexpr int threads = 4, each = 500;
    std::vector<std::thread> senders;
    for (int t = 0; t < threads; ++t)
        senders.emplace_back([this, t] {
            for (int i = 0; i < each; ++i)
                bridge.sendMessage("Voice", "onRecognitionResult",
                                   std::to_string(t) + ":" + std::to_string(i));
        });
    for (auto& s : senders)
        s.join();
    // All senders have finished, so the 2000 messages are queued, yet none is delivered without a
    // step.
    EXPECT_TRUE(w.voice->heard.empty());

    w.world.step();
    ASSERT_EQ(w.voice->heard.size(), static_cast<size_t>(threads * each));
    std::vector<int> next(threads, 0);
    for (const auto& text : w.voice->heard) {
        // A text is "thread:index". For "2:17" the part before the colon picks next[2], which must
        // stand at 17 and then moves to 18. Threads may interleave freely; only the order within
        // each one is checked.
        int t = std::stoi(text.substr(0, text.find(':')));
        EXPECT_EQ(text, std::to_string(t) + ":" + std::to_string(next[t]++));
    }
    EXPECT_TRUE(w.other->heard.empty());
    for (auto id : w.voice->threads)
        EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(FakeJavaBridgeTest, AMessageQueuedWhileMessagesAreDeliveredWaitsForTheNextFrame) {
    w.voice->replyWith = "again";
    bridge.sendMessage("Voice", "onRecognitionResult", "lamb");
    w.world.step();
    EXPECT_EQ(w.voice->heard, std::vector<std::string>{"lamb"});
    // Without this, delivering "again" would post yet another message.
    w.voice->replyWith.clear();
    w.world.step();
    EXPECT_EQ(w.voice->heard, (std::vector<std::string>{"lamb", "again"}));
}
