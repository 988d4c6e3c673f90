/*
 * Checks a session's method calls up front and makes them as the run's time reaches them. The
 * constructor looks up each method and compares its argument, so a bad name stops the run before
 * it starts; whether a target object exists is only found out at the moment of the call. One index
 * walks the list and never goes back, which needs the calls sorted by time. The session and
 * registry are held by reference and must outlive this object.
 */
#include "app/CallScript.h"

#include <exception>

#include "app/SessionReader.h"
#include "app/SessionTarget.h"
#include "app/TimelineSink.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace {

std::string takes(const std::string& argType) {
    return argType.empty() ? "takes no argument" : "takes one argument (" + argType + ")";
}

// "Pump.Shield.Recognize(\"om\")", "PhasedRoomMovement::ChakraPiss()"
std::string callText(const Session::Call& c) {
    // Arguments are written as JSON, so a string keeps its quotes, and a call without arguments
    // ends in "()".
    std::string text = c.staticName.empty() ? c.object + "." + c.component + "." + c.method : c.staticName;
    text += "(";
    for (size_t i = 0; i < c.args.size(); ++i)
        text += (i ? ", " : "") + c.args[i].dump();
    return text + ")";
}

}  // namespace

CallScript::CallScript(const Session& session, const TypeRegistry& registry)
    : session_(session), registry_(registry) {
    for (size_t i = 0; i < session.calls.size(); ++i) {
        const Session::Call& c = session.calls[i];
        const std::string where = session.file + ": " + SessionReader::entry("call", i);
        std::string argType;
        if (!c.staticName.empty()) {
            const StaticMethodInfo* m = registry.findStaticMethod(c.staticName);
            if (!m) throw LoadError(where + ".static: no static method '" + c.staticName + "'");
            argType = m->argType;
        } else {
            const TypeInfo* type = registry.find(c.component);
            if (!type || type->kind != TypeKind::Component)
                throw LoadError(where + ": unknown component type '" + c.component + "'");
            const MethodInfo* m = type->method(c.method);
            if (!m) throw LoadError(where + ".method: " + c.component + " has no method '" + c.method + "'");
            argType = m->argType;
        }
        if (!methodArgFits(argType, c.arg))
            throw LoadError(where + ".args: " + callText(c) + ": the method " + takes(argType));
    }
}

void CallScript::apply(World& world, double now, TimelineSink& timeline) {
    // The 1e-9 absorbs rounding in now: at 0.9999999999 an entry for 1.0 is already due. The index
    // moves on before the call runs, so no entry is made twice.
    while (next_ < session_.calls.size() && session_.calls[next_].t <= now + 1e-9)
        call(world, session_.calls[next_++], now, timeline);
}

void CallScript::call(World& world, const Session::Call& c, double now, TimelineSink& timeline) {
    const std::string what = callText(c);
    if (!c.staticName.empty()) {
        timeline.event(now, "call " + what);
        try {
            // The lookup needs no null check because the constructor has already found this name.
            // An exception becomes a log line and leaves failed_ unchanged.
            registry_.findStaticMethod(c.staticName)->call(c.arg);
        } catch (const std::exception& e) {
            world.log().error(what + " threw: " + e.what());
        }
        return;
    }
    Scene& scene = *world.scenes().activeScene();
    // The target is resolved anew for each call, so an object only has to exist by the time its
    // entry is due.
    SessionTarget target(Session::Target{c.object, c.component, {}, {}}, registry_);
    if (target.resolve(&scene) != SessionTarget::State::Found) {
        timeline.event(now,
                       "FAILED call " + what + ": no " + c.component + " on an object '" + c.object + "'");
        failed_ = true;
        return;
    }
    timeline.event(now, "call " + what);
    const MethodInfo* m = target.type()->method(c.method);
    scene.guarded(*target.component(), "call", [&] { m->call(target.owner(), c.arg); });
}
