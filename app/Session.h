#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Json.h"
#include "engine/core/Reflection.h"
#include "engine/math/MathTypes.h"

class SessionReader;

// A parsed session file: the scene, the frame rate and length, what is scripted and what is checked.
struct Session {
    struct Key {
        double t = 0.0;
        std::optional<Vec3> position;
        std::optional<Quat> rotation;
        bool local = false;  // the pose is within the object's parent (carried by what carries it)
    };
    struct Track {
        std::string object;
        std::vector<Key> keys;
    };
    // What an entry reads or writes: a field of a component, a static, or an object's activity.
    struct Target {
        std::string object, component, field, staticName;
    };
    struct Set {
        double t = 0.0;
        Target target;
        Json value;
    };
    // A registered method at a time: a static one ("Class::method"), or one of a component.
    struct Call {
        double t = 0.0;
        std::string object, component, method, staticName;
        Json args = Json::array();
        MethodArg arg;  // the one argument the registered methods take, if any
    };
    struct Watch {
        Target target;
        double every = 0.0;
    };
    enum class ExpectKind { Log, Active, Value, SceneIndex };
    struct Expect {
        ExpectKind kind = ExpectKind::Value;
        std::optional<double> t;
        Target target;
        std::string log;
        std::optional<int> count;
        std::optional<double> after, before;
        std::optional<bool> active;
        std::optional<Json> equals;
        double tolerance = 1e-4;
        std::optional<double> min, max;
        std::optional<std::string> contains;
        int scene = -1;
    };
    struct Timed {
        double t = 0.0;
        Json value;
    };

    std::string file;
    std::string scene;
    double fps = 72.0;
    double duration = 10.0;
    std::vector<Track> tracks;
    std::vector<Set> sets;    // in time order
    std::vector<Call> calls;  // in time order
    std::vector<Timed> gaze;
    std::vector<Timed> microphone;  // in time order
    std::vector<Timed> input;       // in time order
    std::vector<Watch> watches;
    std::vector<Expect> expects;

    // Throws LoadError naming the file and the entry when the session is malformed.
    static Session parse(const Json& doc, const std::string& file);

private:
    // One reader per section of the file, each given the section's value (see Session.cpp).
    static void readTracks(const Json& section, const SessionReader& r, Session& s);
    static void readSets(const Json& section, const SessionReader& r, Session& s);
    static void readCalls(const Json& section, const SessionReader& r, Session& s);
    static void readGaze(const Json& section, const SessionReader& r, Session& s);
    static void readMicrophone(const Json& section, const SessionReader& r, Session& s);
    static void readInput(const Json& section, const SessionReader& r, Session& s);
    static void readWatches(const Json& section, const SessionReader& r, Session& s);
    static void readExpects(const Json& section, const SessionReader& r, Session& s);
};
