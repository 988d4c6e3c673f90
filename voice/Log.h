#pragma once

#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// The on-screen log: a running list of lines on the text label of its own object, the newest on top, each
// line after the local time as "[HH:mm:ss] " and ending in a line feed. The list is the label's text, never
// trimmed; each addition writes the whole list to the engine log.
//
// Without a label on the object, an addition writes only its own line to the engine log and nothing is
// kept; a label added to the object later is taken at the next addition or clearing.
class Log : public Behaviour {
public:
    // Puts one line on top.
    void add(const std::string& str);
    // Empties the label; the engine log is not touched.
    void clear();

    static void describe(TypeBuilder<Log>& t) { t.method("add", &Log::add).method("clear", &Log::clear); }

protected:
    void awake() override;
    void start() override;

private:
    Text* label();

    Ref<Text> log;  // the label on this object
};
