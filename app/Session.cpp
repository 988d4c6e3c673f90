#include "app/Session.h"

#include <algorithm>
#include <optional>

#include "app/SessionReader.h"
#include "engine/assets/CodecContext.h"
#include "engine/assets/JsonNumbers.h"
#include "engine/math/Euler.h"

namespace {

// The sections of a session file in the order they are read; a new section is one reader and one row.
struct Section {
    const char* key;
    // A plain function pointer, so each reader is a static function that gets all its state
    // through its arguments and adds to s.
    void (*read)(const Json& section, const SessionReader& r, Session& s);
};

template <class Entry>
void sortByTime(std::vector<Entry>& entries) {
    // Stable, so entries with the same time keep their order in the file: times 2, 1, 1 become the
    // two 1s as written, then 2. The scripts walk these lists with one index and would hold back
    // an early entry that stood behind a later one.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.t < b.t; });
}

}  // namespace

Session Session::parse(const Json& doc, const std::string& file) {
    static const Section kSections[] = {
        {"tracks", &Session::readTracks},
        {"set", &Session::readSets},
        {"call", &Session::readCalls},
        {"gaze", &Session::readGaze},
        {"microphone", &Session::readMicrophone},
        {"input", &Session::readInput},
        {"watch", &Session::readWatches},
        {"expect", &Session::readExpects},
    };
    SessionReader r(file);
    Session s;
    s.file = file;
    if (!doc.is_object()) r.fail("session", "expected an object, got " + describeJson(doc));
    for (const auto& item : doc.items()) {
        const std::string& k = item.key();
        // "snapshots" is read by Snapshots, with the pictures the command line asks for.
        bool known = k == "scene" || k == "fps" || k == "duration" || k == "snapshots" ||
                     std::any_of(std::begin(kSections), std::end(kSections),
                                 [&k](const Section& section) { return k == section.key; });
        if (!known) r.fail("session." + k, "unknown key");
    }
    if (!doc.contains("scene")) r.fail("scene", "a session names its scene");
    s.scene = r.text(doc["scene"], "scene");
    if (doc.contains("fps")) s.fps = r.number(doc["fps"], "fps");
    if (s.fps < 1.0 || s.fps > 1000.0) r.fail("fps", "expected a frame rate from 1 to 1000");
    if (doc.contains("duration")) s.duration = r.number(doc["duration"], "duration");
    if (s.duration < 0.0 || s.duration > 24 * 3600.0) r.fail("duration", "expected 0 to 86400 seconds");
    for (const Section& section : kSections)
        if (doc.contains(section.key)) section.read(doc[section.key], r, s);
    return s;
}

void Session::readTracks(const Json& section, const SessionReader& r, Session& s) {
    if (!section.is_object()) r.fail("tracks", "expected an object of object path to key frames");
    for (const auto& [object, keys] : section.items()) {
        std::string where = "tracks." + object;
        if (!keys.is_array()) r.fail(where, "expected an array of key frames");
        Track track{object, {}};
        for (size_t i = 0; i < keys.size(); ++i) {
            std::string w = where + "[" + std::to_string(i) + "]";
            r.keys(keys[i], w, {"t", "position", "rotation", "localPosition", "localRotation"});
            Key k;
            k.t = r.eventTime(keys[i], w, s);
            k.local = keys[i].contains("localPosition") || keys[i].contains("localRotation");
            if (k.local && (keys[i].contains("position") || keys[i].contains("rotation")))
                r.fail(
                    w,
                    "give a world pose (position, rotation) or a local one (localPosition, localRotation)");
            const char* position = k.local ? "localPosition" : "position";
            const char* rotation = k.local ? "localRotation" : "rotation";
            if (keys[i].contains(position)) k.position = r.vec3(keys[i][position], w + "." + position);
            if (keys[i].contains(rotation))
                k.rotation = fromEuler(r.vec3(keys[i][rotation], w + "." + rotation));
            if (!track.keys.empty() && k.local != track.keys.back().local)
                r.fail(w, "the keys of one track are all world poses or all local ones");
            if (!track.keys.empty() && k.t < track.keys.back().t)
                r.fail(w + ".t", "key frames must be in time order");
            track.keys.push_back(k);
        }
        s.tracks.push_back(std::move(track));
    }
}

void Session::readSets(const Json& section, const SessionReader& r, Session& s) {
    r.expectList(section, "set");
    for (size_t i = 0; i < section.size(); ++i) {
        const Json& j = section[i];
        std::string w = SessionReader::entry("set", i);
        r.keys(j, w, {"t", "object", "component", "field", "static", "value"});
        Set e;
        e.t = r.eventTime(j, w, s);
        e.target = r.target(j, w, true);
        // Only the presence of the key is tested, so an explicit null is a value like any other.
        // Whether it suits the field is not decided here.
        if (!j.contains("value")) r.fail(w, "expected a value");
        e.value = j["value"];
        s.sets.push_back(std::move(e));
    }
    sortByTime(s.sets);
}

// An entry takes one of two forms, a static name or an object with component and method. Only the
// form is checked here; CallScript's constructor looks the names up in the registry.
void Session::readCalls(const Json& section, const SessionReader& r, Session& s) {
    r.expectList(section, "call");
    for (size_t i = 0; i < section.size(); ++i) {
        const Json& j = section[i];
        std::string w = SessionReader::entry("call", i);
        r.keys(j, w, {"t", "static", "object", "component", "method", "args"});
        Call e;
        e.t = r.eventTime(j, w, s);
        if (j.contains("static")) {
            e.staticName = r.text(j["static"], w + ".static");
            if (e.staticName.find("::") == std::string::npos)
                r.fail(w + ".static", "expected \"Class::method\"");
            // One key of the other form is enough to refuse the entry, since it would be unclear
            // which method is meant.
            if (j.contains("object") || j.contains("component") || j.contains("method"))
                r.fail(w, "give either a static or an object, component and method, not both");
        } else {
            if (!j.contains("object") || !j.contains("component") || !j.contains("method"))
                r.fail(w, "expected a static, or an object, component and method");
            e.object = r.text(j["object"], w + ".object");
            e.component = r.text(j["component"], w + ".component");
            e.method = r.text(j["method"], w + ".method");
        }
        if (j.contains("args")) {
            const Json& args = j["args"];
            if (!args.is_array())
                r.fail(w + ".args", "expected an array of arguments, got " + describeJson(args));
            if (args.size() > 1) r.fail(w + ".args", "a registered method takes one argument at most");
            // The arguments are kept twice: as JSON for the text of the call, and converted in
            // e.arg for the call itself. An empty array leaves e.arg at its default, just as
            // leaving out args does.
            e.args = args;
            if (!args.empty()) {
                const Json& a = args[0];
                std::string wa = w + ".args[0]";
                if (a.is_boolean()) {
                    e.arg = a.get<bool>();
                } else if (a.is_number_integer()) {
                    // Integers are tested before numbers in general, because is_number() is true
                    // for them as well. So 2 is passed as an int and 2.0 as a float, and a whole
                    // number too large for int, such as 3000000000 where int has 32 bits, is
                    // refused and not cut off.
                    std::optional<int> n = wholeNumber<int>(a);
                    if (!n) r.fail(wa, "the number is out of range");
                    e.arg = *n;
                } else if (a.is_number()) {
                    std::optional<float> f = floatNumber(a);
                    if (!f) r.fail(wa, "the number is out of range");
                    e.arg = *f;
                } else if (a.is_string()) {
                    e.arg = a.get<std::string>();
                } else {
                    r.fail(wa, "expected true, false, a number or a string, got " + describeJson(a));
                }
            }
        }
        s.calls.push_back(std::move(e));
    }
    sortByTime(s.calls);
}

void Session::readGaze(const Json& section, const SessionReader& r, Session& s) {
    r.expectList(section, "gaze");
    for (size_t i = 0; i < section.size(); ++i) {
        std::string w = SessionReader::entry("gaze", i);
        r.keys(section[i], w, {"t", "object"});
        // Leaving the object out is an error, while null is the way to look away, so a forgotten
        // key cannot end the gaze by accident.
        if (!section[i].contains("object")) r.fail(w, "expected an object path, or null to look away");
        const Json& object = section[i]["object"];
        if (!object.is_string() && !object.is_null())
            r.fail(w + ".object", "expected an object path or null, got " + describeJson(object));
        // The whole entry is kept beside its time, and GazeScript::begin() takes the object from
        // it later.
        s.gaze.push_back({r.eventTime(section[i], w, s), section[i]});
    }
}

void Session::readMicrophone(const Json& section, const SessionReader& r, Session& s) {
    r.expectList(section, "microphone");
    for (size_t i = 0; i < section.size(); ++i) {
        std::string w = SessionReader::entry("microphone", i);
        r.keys(section[i], w, {"t", "wav"});
        // The sound path is not examined here; MicrophoneScript::schedule() checks it and loads
        // the file.
        s.microphone.push_back({r.eventTime(section[i], w, s), section[i]});
    }
    sortByTime(s.microphone);
}

// Polled input: an axis's value, or a button (by name, or a mouse button by number) held down or let go;
// or an input action of the scene driven by name to a value.
void Session::readInput(const Json& section, const SessionReader& r, Session& s) {
    r.expectList(section, "input");
    for (size_t i = 0; i < section.size(); ++i) {
        const Json& j = section[i];
        std::string w = SessionReader::entry("input", i);
        r.keys(j, w, {"t", "axis", "action", "value", "button", "mouseButton", "down"});
        const int kinds = int(j.contains("axis")) + int(j.contains("action")) + int(j.contains("button")) +
                          int(j.contains("mouseButton"));
        if (kinds != 1) r.fail(w, "expected one of axis, action, button or mouseButton");
        if (j.contains("axis") || j.contains("action")) {
            const char* kind = j.contains("axis") ? "axis" : "action";
            r.text(j[kind], w + "." + kind);
            if (!j.contains("value")) r.fail(w, std::string("an ") + kind + " entry gives its value");
            if (j.contains("down")) r.fail(w + ".down", std::string("an ") + kind + " takes a value, not down");
            const double v = r.number(j["value"], w + ".value");
            if (v < -1e6 || v > 1e6) r.fail(w + ".value", "expected a value from -1000000 to 1000000");
        } else {
            if (j.contains("button")) r.text(j["button"], w + ".button");
            if (j.contains("mouseButton")) {
                std::optional<int> b = wholeNumber<int>(j["mouseButton"]);
                if (!b || *b < 0 || *b > 2)
                    r.fail(w + ".mouseButton", "expected 0, 1 or 2, got " + describeJson(j["mouseButton"]));
            }
            if (!j.contains("down")) r.fail(w, "a button entry says whether it is down");
            if (j.contains("value")) r.fail(w + ".value", "a button takes down, not a value");
            r.flag(j["down"], w + ".down");
        }
        s.input.push_back({r.eventTime(j, w, s), j});
    }
    sortByTime(s.input);
}

void Session::readWatches(const Json& section, const SessionReader& r, Session& s) {
    r.expectList(section, "watch");
    for (size_t i = 0; i < section.size(); ++i) {
        const Json& j = section[i];
        std::string w = SessionReader::entry("watch", i);
        r.keys(j, w, {"object", "component", "field", "static", "every"});
        // Without "every" the interval stays 0.
        Watch e{r.target(j, w, false), 0.0};
        if (j.contains("every")) e.every = r.number(j["every"], w + ".every");
        if (e.every < 0.0) r.fail(w + ".every", "expected a positive number of seconds");
        // The two emptiness tests differ exactly when one of the pair is given without the other.
        // A component alone is therefore refused, while both or neither pass. A static target
        // needs no such pair.
        if (e.target.staticName.empty() && (e.target.component.empty() != e.target.field.empty()))
            r.fail(w, "give component and field together, or neither to watch the object's activity");
        s.watches.push_back(e);
    }
}

void Session::readExpects(const Json& section, const SessionReader& r, Session& s) {
    r.expectList(section, "expect");
    for (size_t i = 0; i < section.size(); ++i) {
        const Json& j = section[i];
        std::string w = SessionReader::entry("expect", i);
        r.keys(j, w,
               {"t", "object", "component", "field", "static", "equals", "tolerance", "min", "max", "active",
                "contains", "log", "count", "after", "before", "scene"});
        Expect e;
        // An expectation without a time leaves e.t empty, so Expectation::due() stays false for it
        // and it waits for the end of the run.
        if (j.contains("t")) e.t = r.eventTime(j, w, s);
        // The first key found in the order log, scene, active decides the kind; an entry with none
        // of them is about a value.
        if (j.contains("log")) {
            e.kind = ExpectKind::Log;
            e.log = r.text(j["log"], w + ".log");
            if (j.contains("count")) e.count = r.whole(j["count"], w + ".count");
            if (j.contains("after")) e.after = r.number(j["after"], w + ".after");
            if (j.contains("before")) e.before = r.number(j["before"], w + ".before");
        } else if (j.contains("scene")) {
            e.kind = ExpectKind::SceneIndex;
            std::optional<int> index = wholeNumber<int>(j["scene"]);
            // Negative numbers are refused, which keeps -1 free for Expectation::check() to stand
            // for no active scene.
            if (!index || *index < 0)
                r.fail(w + ".scene", "expected a build index, got " + describeJson(j["scene"]));
            e.scene = *index;
        } else if (j.contains("active")) {
            e.kind = ExpectKind::Active;
            e.target = r.target(j, w, false);
            e.active = r.flag(j["active"], w + ".active");
        } else {
            e.kind = ExpectKind::Value;
            e.target = r.target(j, w, false);
            // A static name is a complete target by itself. An object needs both component and
            // field, because its activity is asked for with "active".
            if (e.target.staticName.empty() && (e.target.component.empty() || e.target.field.empty()))
                r.fail(w, "expected component and field beside the object");
            if (j.contains("equals")) e.equals = j["equals"];
            if (j.contains("tolerance")) e.tolerance = r.number(j["tolerance"], w + ".tolerance");
            if (j.contains("min")) e.min = r.number(j["min"], w + ".min");
            if (j.contains("max")) e.max = r.number(j["max"], w + ".max");
            if (j.contains("contains")) e.contains = r.text(j["contains"], w + ".contains");
            // A tolerance alone is not enough, since it only loosens equals. The four conditions
            // may be combined, and then all given ones must hold.
            if (!e.equals && !e.min && !e.max && !e.contains)
                r.fail(w, "expected one of equals, min, max, contains, active, log or scene");
        }
        s.expects.push_back(std::move(e));
    }
}
