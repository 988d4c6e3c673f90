/*
 * Provides the recogniser plugin that back-end tests run against, in two forms behind one
 * interface, so the same test body can run over both. The fake answers bridge calls inside the
 * process, keeps its record in memory and sends its messages straight through its bridge. The Java
 * form drives a control object by static calls over a JNI bridge and reads the record back from a
 * file. Tests compare record lines as text, so both forms have to produce the same lines for the
 * same calls.
 */
#include "PluginHarness.h"

#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/FakeJavaBridge.h"
#include "engine/platform/JniJavaBridge.h"
#include "tests/JavaLeakCheck.h"
#include "voice/AndroidSpeechRecognizer.h"

namespace {

// The plugin in-process: its methods with their types, recorded like the stand-in records them.
class FakePluginHarness : public PluginHarness {
public:
    // The handler captures this, so the harness must stay where it was built for as long as the
    // bridge may call it. Without the plugin no class is defined and answer() is never reached.
    FakePluginHarness(World& world, bool withPlugin) : bridge_(world) {
        if (withPlugin)
            bridge_.defineClass(std::string(AndroidSpeechRecognizer::PLUGIN_CLASS),
                                [this](const FakeJavaBridge::Call& call) { return answer(call); });
    }

    JavaBridge& bridge() override { return bridge_; }
    std::vector<std::string> calls() override { return calls_; }
    // Nothing to wait for: send() and the set-up answer hand their message to the bridge before
    // they return.
    void settle() override {}
    void answerSetupWith(const std::string& answer) override { setupAnswer_ = answer; }
    void send(const std::string& kind, const std::string& text) override {
        // Any kind other than "result" and "log" goes to the crash receiver. The receiver names
        // come from told_, so the back end must have called the static setters first; a name not
        // yet given is looked up as an empty string.
        const char* method = kind == "result" ? "setRecognitionResultRecieverMethod"
                             : kind == "log"  ? "setLogReceiverMethodName"
                                              : "setCrashMessageRecieverMethod";
        bridge_.sendMessage(told_["setRecieverObjectName"], told_[method], text);
    }

private:
    JavaCallResult answer(const FakeJavaBridge::Call& call) {
        if (call.method == "<init>") {
            calls_.push_back(call.object == 0 ? "new activity" : "new null");
            return {true, false, {}};
        }
        // name -> static, descriptor
        static const std::map<std::string, std::pair<bool, std::string>> methods = {
            {"setRecieverObjectName", {true, "(Ljava/lang/String;)V"}},
            {"setLogReceiverMethodName", {true, "(Ljava/lang/String;)V"}},
            {"setRecognitionResultRecieverMethod", {true, "(Ljava/lang/String;)V"}},
            {"setRecognitionPartialResultRecieverMethod", {true, "(Ljava/lang/String;)V"}},
            {"setCrashMessageRecieverMethod", {true, "(Ljava/lang/String;)V"}},
            {"setInitializationCompleteMethod", {true, "(Ljava/lang/String;)V"}},
            {"setBaseGrammarFile", {false, "(Ljava/lang/String;)V"}},
            {"setThreshold", {false, "(F)V"}},
            {"runRecognizerSetup", {false, "(Ljava/lang/String;)V"}},
            {"addWordIntoDictionary", {false, "(Ljava/lang/String;Ljava/lang/String;)Z"}},
            {"addGrammarString", {false, "(Ljava/lang/String;Ljava/lang/String;)Z"}},
            {"setKeyword", {false, "(Ljava/lang/String;)Z"}},
            {"startListening", {false, "()V"}},
            {"stopListening", {false, "()V"}},
            {"switchSearch", {false, "(Ljava/lang/String;)V"}},
            {"setSearchKeyword", {false, "()Z"}},
        };
        auto it = methods.find(call.method);
        // A call must match in name, in static or instance, and in descriptor, as a JNI lookup
        // demands. For example, setThreshold called with (D)V is refused because the table holds
        // (F)V, and a refused call leaves no line in the record.
        if (it == methods.end() || it->second != std::pair(call.isStatic, call.signature()))
            return {false, false, "Java method " + call.method + call.signature() + " not found"};

        std::string line = (call.isStatic ? "static " : "instance ") + call.method + call.signature();
        for (const JavaArg& arg : call.args) {
            if (const auto* text = std::get_if<std::string>(&arg)) {
                line += " \"" + *text + "\"";
            } else {
                // The longest text is a space, "0x" and eight digits, 11 characters and the
                // terminator. Writing the bits keeps the comparison exact: 1.0f becomes
                // 0x3f800000.
                char bits[16];
                std::snprintf(bits, sizeof bits, " 0x%08x",
                              std::bit_cast<std::uint32_t>(std::get<float>(arg)));
                line += bits;
            }
        }
        calls_.push_back(line);
        // Every static method in the table takes exactly one string, which the descriptor check
        // above has confirmed. A static entry with other arguments would break this line. A later
        // call replaces the earlier name.
        if (call.isStatic) told_[call.method] = std::get<std::string>(call.args[0]);
        // The answer goes out during the set-up call itself, after that call has been recorded, so
        // both receiver names have to be set before it.
        if (call.method == "runRecognizerSetup")
            bridge_.sendMessage(told_["setRecieverObjectName"], told_["setInitializationCompleteMethod"],
                                setupAnswer_);
        // A method with a Boolean result reports true, so adding words and grammars succeeds.
        return {true, call.result == JavaType::Boolean, {}};
    }

    FakeJavaBridge bridge_;
    std::vector<std::string> calls_;
    std::map<std::string, std::string> told_;  // what each static setter was given
    std::string setupAnswer_ = "true";
};

constexpr const char* controlClass = "com.vqx.Quenby.voicerecognizer.StandInControl";

// The Java stand-in, steered through its control class; the record comes back through a file.
class JavaPluginHarness : public PluginHarness {
public:
    // Without the plugin the virtual machine gets an empty class path, and control_ stays empty,
    // which turns the steering calls into no-ops.
    JavaPluginHarness(World& world, bool withPlugin)
        : bridge_(world, withPlugin ? std::vector<std::filesystem::path>{STILLROOM_TEST_JAVA_CLASSES}
                                    : std::vector<std::filesystem::path>{}),
          record_(recordFile()) {
        EXPECT_TRUE(bridge_.available()) << bridge_.unavailableReason();
        if (withPlugin) {
            JavaConstruction made = bridge_.construct(controlClass, bridge_.currentActivity());
            EXPECT_TRUE(made.object) << made.error;
            control_ = made.object;
        }
    }
    ~JavaPluginHarness() override {
        // With the error code, remove() reports a failure instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove(record_, ec);
    }

    JavaBridge& bridge() override { return bridge_; }

    std::vector<std::string> calls() override {
        if (!control_) return {};
        // The control class writes the file during this call, so it must come before the file is
        // opened. A file that cannot be opened gives an empty list.
        control("writeCalls", {record_.string()});
        std::vector<std::string> lines;
        std::ifstream in(record_);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    void settle() override { control("awaitThreads", {}); }
    void answerSetupWith(const std::string& answer) override { control("answerSetupWith", {answer}); }
    // The message may arrive after this returns; call settle() before relying on it, or between
    // two sends whose order matters.
    void send(const std::string& kind, const std::string& text) override {
        control("sendFromThread", {kind, text});
    }

private:
    void control(const char* method, std::vector<JavaArg> args) {
        if (!control_) return;  // no plugin: nothing to steer
        JavaCallResult r = bridge_.callStatic(control_, method, JavaType::Void, args);
        // A failed steering call marks the test as failed but lets it run on.
        EXPECT_TRUE(r.ok) << r.error;
    }

    static std::filesystem::path recordFile() {
        // Needs a running test, since current_test_info() is null outside one. The process id
        // keeps test processes running side by side apart.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '_';
        return std::filesystem::temp_directory_path() /
               ("stillroom-standin-" + std::to_string(::getpid()) + "-" + name + ".txt");
    }

    JniJavaBridge bridge_;
    JavaObject control_;
    std::filesystem::path record_;
};

}  // namespace

std::unique_ptr<PluginHarness> PluginHarness::make(Kind kind, World& world, bool withPlugin) {
    if (kind == Kind::Java) return std::make_unique<JavaPluginHarness>(world, withPlugin);
    return std::make_unique<FakePluginHarness>(world, withPlugin);
}

bool PluginHarness::available(Kind kind) {
    // The Java kind depends on the class path given at build time; tests ask here first and skip
    // themselves.
    return kind == Kind::Fake || !std::string_view(STILLROOM_TEST_JAVA_CLASSES).empty();
}
