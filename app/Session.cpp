#include "app/Session.h"

#include <algorithm>

#include "engine/assets/CodecContext.h"
#include "engine/assets/LoadError.h"
#include "engine/math/Euler.h"

namespace {

// Session files are read without the type registry; errors carry the entry path.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw LoadError(file_ + ": " + where + ": " + what);
    }
    void keys(const Json& j, const std::string& where, std::initializer_list<const char*> allowed) const {
        if (!j.is_object()) fail(where, "expected an object, got " + describeJson(j));
        for (const auto& [k, v] : j.items())
            if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return k == a; }))
                fail(where + "." + k, "unknown key");
    }
    double number(const Json& j, const std::string& where) const {
        if (!j.is_number()) fail(where, "expected a number, got " + describeJson(j));
        return j.get<double>();
    }
    std::string text(const Json& j, const std::string& where) const {
        if (!j.is_string()) fail(where, "expected a string, got " + describeJson(j));
        return j.get<std::string>();
    }
    bool flag(const Json& j, const std::string& where) const {
        if (!j.is_boolean()) fail(where, "expected true or false, got " + describeJson(j));
        return j.get<bool>();
    }
    Vec3 vec3(const Json& j, const std::string& where) const {
        if (!j.is_array() || j.size() != 3 ||
            !std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_number(); }))
            fail(where, "expected an array of 3 numbers, got " + describeJson(j));
        return Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    }
    const Json& list(const Json& doc, const char* key) const {
        static const Json empty = Json::array();
        if (!doc.contains(key)) return empty;
        if (!doc[key].is_array()) fail(key, "expected an array, got " + describeJson(doc[key]));
        return doc[key];
    }
    Session::Target target(const Json& j, const std::string& where, bool needsField) const {
        Session::Target t;
        if (j.contains("static")) {
            t.staticName = text(j["static"], where + ".static");
            if (t.staticName.find("::") == std::string::npos)
                fail(where + ".static", "expected \"Class::field\"");
            if (j.contains("object")) fail(where, "give either object or static, not both");
            return t;
        }
        if (!j.contains("object")) fail(where, "expected an object path or a static");
        t.object = text(j["object"], where + ".object");
        if (j.contains("component")) t.component = text(j["component"], where + ".component");
        if (j.contains("field")) t.field = text(j["field"], where + ".field");
        if (needsField && (t.component.empty() || t.field.empty()))
            fail(where, "expected component and field beside the object");
        return t;
    }

private:
    std::string file_;
};

}  // namespace

Session Session::parse(const Json& doc, const std::string& file) {
    Reader r(file);
    Session s;
    s.file = file;
    r.keys(
        doc, "session",
        {"scene", "fps", "duration", "tracks", "set", "gaze", "microphone", "watch", "expect", "snapshots"});
    if (!doc.contains("scene")) r.fail("scene", "a session names its scene");
    s.scene = r.text(doc["scene"], "scene");
    if (doc.contains("fps")) s.fps = r.number(doc["fps"], "fps");
    if (s.fps < 1.0 || s.fps > 1000.0) r.fail("fps", "expected a frame rate from 1 to 1000");
    if (doc.contains("duration")) s.duration = r.number(doc["duration"], "duration");
    if (s.duration < 0.0 || s.duration > 24 * 3600.0) r.fail("duration", "expected 0 to 86400 seconds");

    if (doc.contains("tracks")) {
        if (!doc["tracks"].is_object()) r.fail("tracks", "expected an object of object path to key frames");
        for (const auto& [object, keys] : doc["tracks"].items()) {
            std::string where = "tracks." + object;
            if (!keys.is_array()) r.fail(where, "expected an array of key frames");
            Track track{object, {}};
            for (size_t i = 0; i < keys.size(); ++i) {
                std::string w = where + "[" + std::to_string(i) + "]";
                r.keys(keys[i], w, {"t", "position", "rotation"});
                Key k;
                k.t = keys[i].contains("t") ? r.number(keys[i]["t"], w + ".t") : 0.0;
                if (keys[i].contains("position")) k.position = r.vec3(keys[i]["position"], w + ".position");
                if (keys[i].contains("rotation"))
                    k.rotation = fromEuler(r.vec3(keys[i]["rotation"], w + ".rotation"));
                if (!track.keys.empty() && k.t < track.keys.back().t)
                    r.fail(w + ".t", "key frames must be in time order");
                track.keys.push_back(k);
            }
            s.tracks.push_back(std::move(track));
        }
    }
    const Json& sets = r.list(doc, "set");
    for (size_t i = 0; i < sets.size(); ++i) {
        std::string w = "set[" + std::to_string(i) + "]";
        r.keys(sets[i], w, {"t", "object", "component", "field", "static", "value"});
        Set e;
        e.t = sets[i].contains("t") ? r.number(sets[i]["t"], w + ".t") : 0.0;
        Target t = r.target(sets[i], w, true);
        e.object = t.object;
        e.component = t.component;
        e.field = t.field;
        e.staticName = t.staticName;
        if (!sets[i].contains("value")) r.fail(w, "expected a value");
        e.value = sets[i]["value"];
        s.sets.push_back(std::move(e));
    }
    std::stable_sort(s.sets.begin(), s.sets.end(), [](const Set& a, const Set& b) { return a.t < b.t; });
    for (const char* key : {"gaze", "microphone"}) {
        const Json& list = r.list(doc, key);
        for (size_t i = 0; i < list.size(); ++i) {
            std::string w = std::string(key) + "[" + std::to_string(i) + "]";
            r.keys(list[i], w, {"t", key == std::string("gaze") ? "object" : "wav"});
            Timed e{list[i].contains("t") ? r.number(list[i]["t"], w + ".t") : 0.0, list[i]};
            (key == std::string("gaze") ? s.gaze : s.microphone).push_back(std::move(e));
        }
    }
    std::stable_sort(s.microphone.begin(), s.microphone.end(),
                     [](const Timed& a, const Timed& b) { return a.t < b.t; });
    const Json& watches = r.list(doc, "watch");
    for (size_t i = 0; i < watches.size(); ++i) {
        std::string w = "watch[" + std::to_string(i) + "]";
        r.keys(watches[i], w, {"object", "component", "field", "static", "every"});
        Watch e{r.target(watches[i], w, false), 0.0};
        if (watches[i].contains("every")) e.every = r.number(watches[i]["every"], w + ".every");
        if (e.every < 0.0) r.fail(w + ".every", "expected a positive number of seconds");
        if (e.target.staticName.empty() && (e.target.component.empty() != e.target.field.empty()))
            r.fail(w, "give component and field together, or neither to watch the object's activity");
        s.watches.push_back(e);
    }
    const Json& expects = r.list(doc, "expect");
    for (size_t i = 0; i < expects.size(); ++i) {
        std::string w = "expect[" + std::to_string(i) + "]";
        const Json& j = expects[i];
        r.keys(j, w,
               {"t", "object", "component", "field", "static", "equals", "tolerance", "min", "max", "active",
                "contains", "log", "count", "after", "before", "scene"});
        Expect e;
        if (j.contains("t")) e.t = r.number(j["t"], w + ".t");
        if (j.contains("log")) {
            e.kind = ExpectKind::Log;
            e.log = r.text(j["log"], w + ".log");
            if (j.contains("count")) e.count = static_cast<int>(r.number(j["count"], w + ".count"));
            if (j.contains("after")) e.after = r.number(j["after"], w + ".after");
            if (j.contains("before")) e.before = r.number(j["before"], w + ".before");
        } else if (j.contains("scene")) {
            e.kind = ExpectKind::SceneIndex;
            if (!j["scene"].is_number_integer()) r.fail(w + ".scene", "expected a build index");
            e.scene = j["scene"].get<int>();
        } else if (j.contains("active")) {
            e.kind = ExpectKind::Active;
            e.target = r.target(j, w, false);
            e.active = r.flag(j["active"], w + ".active");
        } else {
            e.kind = ExpectKind::Value;
            e.target = r.target(j, w, false);
            if (e.target.staticName.empty() && (e.target.component.empty() || e.target.field.empty()))
                r.fail(w, "expected component and field beside the object");
            if (j.contains("equals")) e.equals = j["equals"];
            if (j.contains("tolerance")) e.tolerance = r.number(j["tolerance"], w + ".tolerance");
            if (j.contains("min")) e.min = r.number(j["min"], w + ".min");
            if (j.contains("max")) e.max = r.number(j["max"], w + ".max");
            if (j.contains("contains")) e.contains = r.text(j["contains"], w + ".contains");
            if (!e.equals && !e.min && !e.max && !e.contains)
                r.fail(w, "expected one of equals, min, max, contains, active, log or scene");
        }
        s.expects.push_back(std::move(e));
    }
    return s;
}
