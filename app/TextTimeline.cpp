#include "app/TextTimeline.h"

#include "app/AddedLines.h"

#include "engine/assets/Json.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/UiElements.h"

void TextTimeline::collect(Scene* scene) {
    changes_.clear();
    if (!scene) {
        shown_.clear();
        return;
    }
    // The enabled on-screen elements the scene keeps a list of, not a walk of every object.
    UiElements* elements = scene->world().service<UiElements>();
    if (!elements) return;
    elements->list().forEach([&](Behaviour& element) {
        auto* label = dynamic_cast<Text*>(&element);
        if (!label || !label->isActiveAndEnabled()) return;
        auto [at, added] = shown_.try_emplace(label);
        Shown& shown = at->second;
        // An entry whose label went is a new label that took its place.
        const bool fresh = added || shown.label.get() != label;
        if (fresh) {
            shown.label = Ref<Text>(label);
            shown.text.clear();
        }
        if (fresh && label->text.empty()) return;
        if (!fresh && shown.text == label->text) return;
        // Text that is not UTF-8 is shown with replacement characters.
        auto quoted = [](const std::string& text) {
            return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
        };
        // A text that grew by whole lines (the on-screen log) shows the lines added.
        auto grown = fresh ? std::nullopt : AddedLines::between(shown.text, label->text);
        changes_.push_back("text " + label->gameObject().path() + " = " +
                           (grown ? grown->describe(quoted) : quoted(label->text)));
        shown.text = label->text;
    });
    std::erase_if(shown_, [](const auto& entry) { return !entry.second.label; });
}
