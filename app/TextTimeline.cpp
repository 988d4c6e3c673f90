#include "app/TextTimeline.h"

#include "engine/assets/Json.h"
#include "engine/core/Scene.h"

void TextTimeline::collect(Scene* scene) {
    changes_.clear();
    if (!scene) {
        shown_.clear();
        return;
    }
    for (const auto& object : scene->objects()) {
        Text* label = object->getComponent<Text>();
        if (!label) continue;
        auto [at, added] = shown_.try_emplace(label);
        Shown& shown = at->second;
        // An entry whose label went is a new label that took its place.
        const bool fresh = added || shown.label.get() != label;
        if (fresh) {
            shown.label = Ref<Text>(label);
            shown.text.clear();
        }
        if (fresh && label->text.empty()) continue;
        if (!fresh && shown.text == label->text) continue;
        shown.text = label->text;
        // Text that is not UTF-8 is shown with replacement characters.
        changes_.push_back("text " + object->path() + " = " +
                           Json(label->text).dump(-1, ' ', false, Json::error_handler_t::replace));
    }
    std::erase_if(shown_, [](const auto& entry) { return !entry.second.label; });
}
