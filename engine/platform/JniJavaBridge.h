#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/JavaBridge.h"

class World;

// The bridge on the process's Java virtual machine, through JNI.
//
// Each bridge loads its classes through a class loader of its own, over its class path: the bridge's own
// classes (bridgeClasses(): org.stillroom.bridge.Player, which holds the current activity and the native
// method sendMessage, and org.stillroom.bridge.PlayerActivity), then the given folders and jars. So every
// bridge has its own copy of each plugin class, and a plugin's messages (Player.sendMessage) reach the world
// of the bridge that loaded it.
//
// Calls come from the main thread; messages may come from any Java thread. Where Java cannot run (built
// without a JDK, no libjvm.so at run time, the bridge's classes missing) the bridge still works: there is no
// current activity, and every construction and call fails with the reason.
class JniJavaBridge : public JavaBridge {
public:
    // classPath: the folders and jars that hold the plugins.
    JniJavaBridge(World& world, std::vector<std::filesystem::path> classPath);
    ~JniJavaBridge() override;
    JniJavaBridge(const JniJavaBridge&) = delete;
    JniJavaBridge& operator=(const JniJavaBridge&) = delete;

    // Whether Java runs for this bridge; when not, unavailableReason() says why.
    bool available() const;
    const std::string& unavailableReason() const;

    // The jar the build made of the bridge's own classes; empty when it was built without a JDK.
    static std::filesystem::path bridgeClasses();

    JavaObject currentActivity() override;
    JavaConstruction construct(std::string_view className, const JavaObject& argument) override;
    JavaCallResult call(const JavaObject& object, std::string_view method, JavaType result,
                        std::span<const JavaArg> args = {}) override;
    JavaCallResult callStatic(const JavaObject& object, std::string_view method, JavaType result,
                              std::span<const JavaArg> args = {}) override;

private:
    class Machine;
    std::unique_ptr<Machine> machine_;
};
