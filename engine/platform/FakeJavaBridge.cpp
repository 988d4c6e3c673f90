/*
 * Imitates a Java runtime with a map from class names to handlers. construct makes numbered
 * handles for defined classes, and call and callStatic share invoke, which records the call and
 * lets the handler of the object's class answer it. Failures, whether found here or returned by a
 * handler, go through reported and so reach both the log and the caller.
 */
#include "engine/platform/FakeJavaBridge.h"

#include <utility>

#include "engine/core/World.h"

class FakeJavaBridge::FakeObject : public JavaObject::Handle {
public:
    FakeObject(std::string className, const FakeJavaBridge* bridge, int number)
        : Handle(std::move(className)), bridge(bridge), number(number) {}
    // Marks which bridge made the handle, so construct and invoke can refuse objects that belong
    // to another one.
    const FakeJavaBridge* bridge;
    int number;
};

FakeJavaBridge::FakeJavaBridge(World& world)
    : world_(world), activity_(std::make_shared<FakeObject>(activityClass, this, 0)) {
}

void FakeJavaBridge::defineClass(std::string className, Handler handler) {
    classes_[std::move(className)] = std::move(handler);
}

void FakeJavaBridge::sendMessage(std::string objectName, std::string method, std::string message) {
    world_.scenes().postMessage(std::move(objectName), std::move(method), std::move(message));
}

JavaObject FakeJavaBridge::currentActivity() {
    return hasActivity_ ? activity_ : JavaObject();
}

JavaConstruction FakeJavaBridge::construct(std::string_view className, const JavaObject& argument) {
    std::string name(className);
    auto* arg = dynamic_cast<const FakeObject*>(argument.handle());
    // Recorded before the checks, so failed constructions are listed too; -1 means the argument
    // was empty or not a FakeObject.
    calls_.push_back({name, "<init>", false, {}, JavaType::Void, arg ? arg->number : -1});
    if (!arg || arg->bridge != this)
        return {{}, reported("no object to construct Java class " + name + " with")};
    auto it = classes_.find(className);
    if (it == classes_.end()) return {{}, reported("Java class " + name + " not found")};
    if (it->second) {
        JavaCallResult answer = it->second(calls_.back());
        if (!answer.ok) return {{}, reported(answer.error.empty() ? name + ".<init>: failed" : answer.error)};
    }
    // The counter moves only on success: the first object gets 1, and a failed construction uses
    // up no number.
    return {JavaObject(std::make_shared<FakeObject>(name, this, ++objects_)), {}};
}

JavaCallResult FakeJavaBridge::call(const JavaObject& object, std::string_view method, JavaType result,
                                    std::span<const JavaArg> args) {
    return invoke(object, method, result, args, false);
}

JavaCallResult FakeJavaBridge::callStatic(const JavaObject& object, std::string_view method, JavaType result,
                                          std::span<const JavaArg> args) {
    return invoke(object, method, result, args, true);
}

JavaCallResult FakeJavaBridge::invoke(const JavaObject& object, std::string_view method, JavaType result,
                                      std::span<const JavaArg> args, bool isStatic) {
    auto* target = dynamic_cast<const FakeObject*>(object.handle());
    if (!target || target->bridge != this)
        return {
            false, false,
            reported("no Java object to call " + std::string(method) + javaSignature(args, result) + " on")};
    Call call{target->className(), std::string(method), isStatic, {args.begin(), args.end()}, result,
              target->number};
    calls_.push_back(call);
    auto it = classes_.find(target->className());
    // An undefined class is not an error here, so the activity can be called without a defineClass
    // for it; the call succeeds with false.
    if (it == classes_.end() || !it->second) return {true, false, {}};
    // The handler reads the local call, which stays valid even if calls_ grows or is cleared while
    // it runs.
    JavaCallResult answer = it->second(call);
    if (!answer.ok)
        answer.error =
            reported(answer.error.empty() ? javaMethodName(call.className, method, args, result) + ": failed"
                                          : answer.error);
    // Clears a true that a handler may have returned for a method without a result.
    if (result == JavaType::Void) answer.value = false;
    return answer;
}

std::string FakeJavaBridge::reported(std::string error) {
    world_.log().error("Java bridge: " + error);
    return error;
}
