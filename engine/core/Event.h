#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

// One bound listener: a component and the name of one of its registered methods.
struct EventListener {
    Ref<Component> target;
    std::string method;
};

// A scene-bound event: its listeners are set in the scene file and called by method name.
template <class... Args>
class Event {
    static_assert(sizeof...(Args) <= 1, "scene-bound events carry at most one argument");

public:
    std::vector<EventListener> listeners;

    void invoke(const Args&... args) const {
        for (const EventListener& l : listeners) {
            if (!l.target) continue;
            if (Reflection* r = l.target->world().reflection())
                r->callMethod(*l.target, l.method, MethodArg(args...));
        }
    }
};
