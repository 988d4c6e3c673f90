#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>

// The way from the engine into Java plugins and back.
//
// Into Java: objects of a class named in Java's dotted form ("com.example.Plugin") are constructed with one
// object argument (the current activity), and methods are called on them by name. A method is looked up by
// its name, its argument types and its result type, as Java overloads it: the arguments are Java strings
// and Java floats, the result is void or a Java boolean. Static methods are called through an object of
// their class.
//
// Back from Java: a plugin sends a message naming a scene object, an operation and one string. The bridge
// queues it in the world's scene messages, from whatever Java thread it was sent on; the main loop
// delivers it at the start of the next frame to every component of that object that registered the
// operation.
//
// Every failure (no such class, constructor or method, a Java exception, no Java at all) comes back as an
// error text naming the class and the method, and is written to the engine log as an error; none of them
// ends the program.

// One argument of a call: a Java string (UTF-8 here) or a Java float.
using JavaArg = std::variant<std::string, float>;

// The result type a method is looked up with.
enum class JavaType { Void, Boolean };

// A reference to a Java object made by a bridge; empty when there is none. Copies share the reference;
// the Java object may go once the last copy has gone.
class JavaObject {
public:
    // What a bridge keeps for one object (its own kind, made and read by that bridge only).
    class Handle {
    public:
        explicit Handle(std::string className) : className_(std::move(className)) {}
        virtual ~Handle() = default;
        // The object's class, in dotted form.
        const std::string& className() const { return className_; }

    private:
        std::string className_;
    };

    JavaObject() = default;
    explicit JavaObject(std::shared_ptr<Handle> handle) : handle_(std::move(handle)) {}

    explicit operator bool() const { return handle_ != nullptr; }
    // The object's class in dotted form; empty for no object.
    const std::string& className() const;
    Handle* handle() const { return handle_.get(); }

private:
    std::shared_ptr<Handle> handle_;
};

// The outcome of a call. `ok` is false when the method could not be called or threw; `error` says why.
struct JavaCallResult {
    bool ok = false;
    bool value = false;  // a boolean method's result; false for void methods and failures
    std::string error;
};

// The outcome of a construction: the new object, or none and the reason.
struct JavaConstruction {
    JavaObject object;
    std::string error;
};

class JavaBridge {
public:
    virtual ~JavaBridge() = default;

    // The application's current activity; none when the bridge has no Java to run.
    virtual JavaObject currentActivity() = 0;

    // A new object of the class, made by its constructor that takes one argument of the type of `argument`
    // (its class, or failing that the nearest superclass a constructor takes).
    virtual JavaConstruction construct(std::string_view className, const JavaObject& argument) = 0;

    // Calls the method of `object` that takes `args` and returns `result`.
    virtual JavaCallResult call(const JavaObject& object, std::string_view method, JavaType result,
                                std::span<const JavaArg> args = {}) = 0;

    // Calls the static method of the class of `object` that takes `args` and returns `result`.
    virtual JavaCallResult callStatic(const JavaObject& object, std::string_view method, JavaType result,
                                      std::span<const JavaArg> args = {}) = 0;
};

// The method descriptor Java uses for a method taking `args` and returning `result`:
// "(Ljava/lang/String;F)Z" for a string and a float returning a boolean, "()V" for nothing returning void.
std::string javaSignature(std::span<const JavaArg> args, JavaType result);

// "com.example.Plugin.method(Ljava/lang/String;)V", the way errors name a method.
std::string javaMethodName(std::string_view className, std::string_view method, std::span<const JavaArg> args,
                           JavaType result);
