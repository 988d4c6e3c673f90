#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/JavaBridge.h"

class World;

// The recogniser plugin as the back-end tests see it: the bridge to give the back end, the record of the
// calls the plugin received, and the plugin's own doings. Two kinds with one record format: the Java
// stand-in on the JDK's virtual machine, and an in-process fake of it.
//
// A record line is "static|instance name(descriptor)" and the arguments, each string in double quotes and
// each float as the hex of its bits (0x00000001); a construction is "new activity".
class PluginHarness {
public:
    enum class Kind { Fake, Java };

    // withPlugin false: the plugin class is not there.
    static std::unique_ptr<PluginHarness> make(Kind kind, World& world, bool withPlugin);
    static bool available(Kind kind);

    virtual ~PluginHarness() = default;
    virtual JavaBridge& bridge() = 0;
    // Every call received so far, in order.
    virtual std::vector<std::string> calls() = 0;
    // Returns once the messages the plugin's threads were to send are queued in the world.
    virtual void settle() = 0;
    // The outcome the plugin's set-up answers with (default "true").
    virtual void answerSetupWith(const std::string& answer) = 0;
    // The plugin sends text as a "result", "log" or "error" message, to the receiver it was given.
    virtual void send(const std::string& kind, const std::string& text) = 0;
};

// How a test parameter of the kind is shown.
inline void PrintTo(PluginHarness::Kind kind, std::ostream* out) {
    *out << (kind == PluginHarness::Kind::Fake ? "the fake plugin" : "the Java stand-in");
}
