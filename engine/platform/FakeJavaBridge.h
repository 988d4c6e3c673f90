#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/JavaBridge.h"

class World;

// A bridge that runs no Java, for fast tests: the test defines the classes that exist, every construction
// and call is recorded, and each class's handler answers the calls made on its objects. Messages a test
// sends as the plugin would are queued in the world's scene messages, from any thread, like those of the
// real bridge. Failures are reported as the real bridge reports them.
class FakeJavaBridge : public JavaBridge {
public:
    // The class of the current activity.
    static constexpr const char* activityClass = "org.stillroom.bridge.PlayerActivity";

    struct Call {
        std::string className;
        std::string method;  // "<init>" for a construction
        bool isStatic = false;
        std::vector<JavaArg> args;
        JavaType result = JavaType::Void;
        // The object called, numbered from 1 in order of construction, 0 being the activity; for a
        // construction, the argument.
        int object = 0;

        std::string signature() const { return javaSignature(args, result); }
    };
    // Answers a construction or a call on an object of the class: ok (with a boolean result), or a failure
    // as a missing constructor or method or a Java exception would give it.
    using Handler = std::function<JavaCallResult(const Call&)>;

    explicit FakeJavaBridge(World& world);

    // Objects of the class can be constructed; handler answers their calls (none: every call succeeds
    // with false).
    void defineClass(std::string className, Handler handler = {});
    // Without an activity the bridge behaves like a player that has no Java.
    void setHasActivity(bool has) { hasActivity_ = has; }

    // As a plugin's message: queued for the next frame. Safe from any thread.
    void sendMessage(std::string objectName, std::string method, std::string message);

    // Constructions and calls so far (failed ones included), in order.
    const std::vector<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

    JavaObject currentActivity() override;
    JavaConstruction construct(std::string_view className, const JavaObject& argument) override;
    JavaCallResult call(const JavaObject& object, std::string_view method, JavaType result,
                        std::span<const JavaArg> args = {}) override;
    JavaCallResult callStatic(const JavaObject& object, std::string_view method, JavaType result,
                              std::span<const JavaArg> args = {}) override;

private:
    class FakeObject;

    JavaCallResult invoke(const JavaObject& object, std::string_view method, JavaType result,
                          std::span<const JavaArg> args, bool isStatic);
    // Writes the error to the engine log and gives it back.
    std::string reported(std::string error);

    World& world_;
    std::map<std::string, Handler, std::less<>> classes_;
    std::vector<Call> calls_;
    bool hasActivity_ = true;
    int objects_ = 0;
    JavaObject activity_;
};
