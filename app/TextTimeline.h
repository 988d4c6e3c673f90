#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class Scene;

// The on-screen texts of a run, for its timeline: after each frame, every enabled text label on an active
// object of the scene is compared with what it showed after the frame before, and each change (a label's
// first non-empty text included) is told as one event, "text <object path> = <text as a JSON string>", so
// line feeds stay on one line. A text that grew by whole lines shows the lines added:
// "text Log = "[12:00:01] added\n" + the 3 lines before".
class TextTimeline {
public:
    // Calls tell(event) once per change, in scene order.
    template <class Tell>
    void update(Scene* scene, Tell&& tell) {
        collect(scene);
        for (const std::string& event : changes_)
            tell(event);
    }

private:
    struct Shown {
        Ref<Text> label;
        std::string text;
    };
    void collect(Scene* scene);

    std::unordered_map<const Text*, Shown> shown_;
    std::vector<std::string> changes_;
};
