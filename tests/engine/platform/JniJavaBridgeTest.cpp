#include "engine/platform/JniJavaBridge.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <thread>

#include "MessageWorld.h"
#include "tests/JavaLeakCheck.h"

namespace {

constexpr const char* probeClass = "org.stillroom.bridgetest.BridgeProbe";

// The build passes the class path as a macro, and an empty one means that there was no JDK to
// compile the probe with.
bool builtWithJava() {
    return !std::string_view(STILLROOM_TEST_JAVA_CLASSES).empty();
}

// The bridge sends its messages to the given world, so each test declares the world before the
// bridge and thereby destroys it after.
std::unique_ptr<JniJavaBridge> bridgeFor(World& world) {
    return std::make_unique<JniJavaBridge>(world,
                                           std::vector<std::filesystem::path>{STILLROOM_TEST_JAVA_CLASSES});
}

}  // namespace

// Runs against the JDK's virtual machine, with the probe class of the test jar.
class JniJavaBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp returns at once and keeps the test body from running, so no test
        // touches the bridge pointer while it is still null. A failed ASSERT below stops the test
        // in the same way.
        if (!builtWithJava()) GTEST_SKIP() << "built without a JDK";
        bridge = bridgeFor(w.world);
        ASSERT_TRUE(bridge->available()) << bridge->unavailableReason();
        JavaConstruction made = bridge->construct(probeClass, bridge->currentActivity());
        ASSERT_TRUE(made.object) << made.error;
        probe = made.object;
    }

    // Shorthand for an instance call on the probe. It checks nothing itself, so the caller decides
    // whether a failure is expected.
    JavaCallResult call(const char* method, JavaType result, std::vector<JavaArg> args = {}) {
        return bridge->call(probe, method, result, args);
    }

    MessageWorld w;
    std::unique_ptr<JniJavaBridge> bridge;
    JavaObject probe;
};

TEST_F(JniJavaBridgeTest, MethodsAreFoundByNameArgumentTypesAndResultType) {
    using S = std::string;
    // The "exactly" rows pass a float, its expected bits in hex, a text and the text's expected
    // length. 1.5f has the bits 3fc00000, so the row that expects 3fc00001 must give false, which
    // shows that the probe really compares. A character of four UTF-8 bytes counts as 2 units, and
    // the text with a zero byte inside is built with length 3 so that it isn't cut after the "a".
    const struct {
        const char* method;
        bool isStatic;
        JavaType result;
        std::vector<JavaArg> args;
        // For a void method this is false, because there is no result to report.
        bool value;
    } cases[] = {
        {"hasActivity", false, JavaType::Boolean, {}, true},  // constructed with the current activity
        {"isStatic", true, JavaType::Boolean, {}, true},
        {"same", false, JavaType::Boolean, {S("lamb"), S("lamb")}, true},
        {"same", false, JavaType::Boolean, {S("lamb"), S("Lamb")}, false},
        {"answer", false, JavaType::Void, {}, false},
        // Floats keep their bits; texts arrive as the same characters (lengths in UTF-16 units).
        {"exactly",
         false,
         JavaType::Boolean,
         {std::numeric_limits<float>::denorm_min(), S("00000001"), S(""), S("0")},
         true},
        {"exactly", false, JavaType::Boolean, {1e-10f, S("2edbe6ff"), S("лам ОМ"), S("6")}, true},
        {"exactly", false, JavaType::Boolean, {-0.0f, S("80000000"), S("\xF0\x9F\x98\x80"), S("2")}, true},
        {"exactly", false, JavaType::Boolean, {1.5f, S("3fc00000"), S("a\0b", 3), S("3")}, true},
        // A byte that is no UTF-8 becomes one replacement character.
        {"exactly", false, JavaType::Boolean, {1.5f, S("3fc00000"), S("a\xFFz"), S("3")}, true},
        {"exactly", false, JavaType::Boolean, {1.5f, S("3fc00001"), S(""), S("0")}, false},
    };
    for (const auto& c : cases) {
        JavaCallResult r = c.isStatic ? bridge->callStatic(probe, c.method, c.result, c.args)
                                      : bridge->call(probe, c.method, c.result, c.args);
        EXPECT_TRUE(r.ok) << c.method << ": " << r.error;
        EXPECT_EQ(r.value, c.value) << c.method << javaSignature(c.args, c.result);
    }
    // A method that answers false has still succeeded, so it must not leave a line in the log
    // either.
    EXPECT_TRUE(w.logged.lines.empty());
}

TEST_F(JniJavaBridgeTest, FailedCallsAreErrorsInTheResultAndTheLog) {
    using S = std::string;
    // This string hides the fixture's probe object, which is why the calls below say this->probe.
    const std::string probe = probeClass;
    const struct {
        const char* method;
        bool isStatic;
        JavaType result;
        std::vector<JavaArg> args;
        // The complete message. Lookup goes by the exact descriptor and by static or not: answer
        // exists as ()V, so asking for a Boolean looks for ()Z and finds nothing, and hasActivity
        // exists but not as a static method. "<init>" is refused as a name because JNI would
        // otherwise take it for the constructor.
        std::string error;
    } cases[] = {
        {"missing", false, JavaType::Void, {}, "Java method " + probe + ".missing()V not found"},
        {"answer", false, JavaType::Boolean, {}, "Java method " + probe + ".answer()Z not found"},
        {"same",
         false,
         JavaType::Boolean,
         {S("lamb")},
         "Java method " + probe + ".same(Ljava/lang/String;)Z not found"},
        {"hasActivity",
         true,
         JavaType::Boolean,
         {},
         "static Java method " + probe + ".hasActivity()Z not found"},
        {"isStatic", false, JavaType::Boolean, {}, "Java method " + probe + ".isStatic()Z not found"},
        {"fail",
         false,
         JavaType::Void,
         {S("broken")},
         "Java exception in " + probe +
             ".fail(Ljava/lang/String;)V: java.lang.IllegalStateException: broken"},
        {"failStatically",
         true,
         JavaType::Void,
         {},
         "Java exception in " + probe + ".failStatically()V: java.lang.UnsupportedOperationException"},
        {"same.equals", false, JavaType::Boolean, {}, "not a Java method name: \"same.equals\""},
        {"<init>", false, JavaType::Void, {}, "not a Java method name: \"<init>\""},
    };
    for (const auto& c : cases) {
        JavaCallResult r = c.isStatic ? bridge->callStatic(this->probe, c.method, c.result, c.args)
                                      : bridge->call(this->probe, c.method, c.result, c.args);
        EXPECT_FALSE(r.ok) << c.method;
        EXPECT_FALSE(r.value) << c.method;
        EXPECT_EQ(r.error, c.error);
        EXPECT_TRUE(w.logged.contains("Java bridge: " + c.error)) << c.error;
    }
    // Without an object there is no class to name, so the message has just the method and its
    // descriptor.
    EXPECT_EQ(bridge->call(JavaObject(), "answer", JavaType::Void).error,
              "no Java object to call answer()V on");
    // The machine is as good as before.
    EXPECT_TRUE(call("same", JavaType::Boolean, {S("a"), S("a")}).value);
}

TEST_F(JniJavaBridgeTest, ConstructionTakesTheActivitysClassOrASuperclass) {
    const std::string nested = std::string(probeClass) + "$";
    EXPECT_TRUE(bridge->construct(nested + "TakesObject", bridge->currentActivity()).object);

    const struct {
        std::string className;
        JavaObject argument;
        std::string error;
    } cases[] = {
        {"no.such.Plugin", bridge->currentActivity(), "Java class no.such.Plugin not found (class path: "},
        {nested + "Broken", bridge->currentActivity(),
         "Java exception in " + nested + "Broken.<init>: java.lang.IllegalArgumentException: cannot start"},
        {nested + "FailsToLoad", bridge->currentActivity(),
         "Java exception initialising " + nested + "FailsToLoad: java.lang.ExceptionInInitializerError"},
        {nested + "NoActivity", bridge->currentActivity(),
         "Java class " + nested +
             "NoActivity has no constructor taking a org.stillroom.bridge.PlayerActivity"},
        {probeClass, JavaObject(), std::string("no object to construct Java class ") + probeClass + " with"},
    };
    for (const auto& c : cases) {
        JavaConstruction made = bridge->construct(c.className, c.argument);
        EXPECT_FALSE(made.object) << c.className;
        EXPECT_EQ(made.error.substr(0, c.error.size()), c.error);
        EXPECT_TRUE(w.logged.contains("Java bridge: " + made.error)) << made.error;
    }
}

TEST_F(JniJavaBridgeTest, AMessageFromAJavaThreadArrivesOnTheMainLoopAtTheNextFrame) {
    // The step below must already deliver this message, so the test relies on the Java method
    // returning only after its thread has queued it.
    ASSERT_TRUE(call("sendFromThread", JavaType::Void,
                     {std::string("Voice"), std::string("onRecognitionResult"), std::string("лам")})
                    .ok);
    EXPECT_TRUE(w.voice->heard.empty());  // queued, not called from the Java thread

    w.world.step();
    EXPECT_EQ(w.voice->heard, std::vector<std::string>{"лам"});
    // Comparing the whole list checks two things at once: a single delivery, and that it ran on
    // the thread that called step().
    EXPECT_EQ(w.voice->threads, std::vector<std::thread::id>{std::this_thread::get_id()});
    EXPECT_TRUE(w.other->heard.empty());
    w.world.step();
    // A delivered message leaves the queue, so another step must not bring it again.
    EXPECT_EQ(w.voice->heard.size(), 1u);
}

TEST_F(JniJavaBridgeTest, MessagesFromManyJavaThreadsAllArriveInEachThreadsOrder) {
    // Four threads with 250 messages each make the 1000 expected after one step.
    ASSERT_TRUE(call("sendBurst", JavaType::Void,
                     {std::string("Voice"), std::string("onRecognitionResult"), 4.0f, 250.0f})
                    .ok);
    w.world.step();
    ASSERT_EQ(w.voice->heard.size(), 1000u);
    std::vector<int> next(4, 0);
    for (const auto& text : w.voice->heard) {
        int t = std::stoi(text.substr(0, text.find(':')));
        // After "1:0" the next text from thread 1 must be "1:1"; a lost, doubled or swapped
        // message breaks the count for its thread.
        EXPECT_EQ(text, std::to_string(t) + ":" + std::to_string(next[t]++));
    }
}

// Every bridge loads its own copy of a plugin class, so a plugin's messages go to the world of the bridge
// that made it, also while other bridges live.
TEST_F(JniJavaBridgeTest, MessagesReachTheWorldOfTheBridgeThatMadeThePlugin) {
    MessageWorld second;
    auto secondBridge = bridgeFor(second.world);
    JavaObject secondProbe = secondBridge->construct(probeClass, secondBridge->currentActivity()).object;
    ASSERT_TRUE(secondProbe);
    const JavaArg args[] = {std::string("Voice"), std::string("onRecognitionResult"), std::string("second")};
    ASSERT_TRUE(secondBridge->call(secondProbe, "sendFromThread", JavaType::Void, args).ok);
    ASSERT_TRUE(call("sendFromThread", JavaType::Void,
                     {std::string("Voice"), std::string("onRecognitionResult"), std::string("first")})
                    .ok);

    // Both worlds are stepped before either is checked, so a message that went to the wrong world
    // would show up there as an extra or different entry.
    w.world.step();
    second.world.step();
    EXPECT_EQ(w.voice->heard, std::vector<std::string>{"first"});
    EXPECT_EQ(second.voice->heard, std::vector<std::string>{"second"});
}
