/*
 * Keeps the on-screen list in the label's own text, which add and clear reach through label().
 */
#include "voice/Log.h"

#include "engine/core/Format.h"
#include "engine/core/Logger.h"

void Log::awake() {
    log = getComponent<Text>();
}

void Log::start() {
    add("log init!");
}

Text* Log::label() {
    if (!log) log = getComponent<Text>();
    return log.get();
}

void Log::add(const std::string& str) {
    std::string text = formatTimeStampNow() + str + "\n";
    Text* shown = label();
    if (shown) {
        text += shown->text;
        shown->text = text;
    }
    // The qualifier is needed because the field `log` hides the inherited function.
    Component::log().info(text);
}

void Log::clear() {
    if (Text* shown = label()) shown->text.clear();
}
