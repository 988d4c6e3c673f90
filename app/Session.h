#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Json.h"
#include "engine/math/MathTypes.h"

// A parsed session file: the scene, the frame rate and length, what is scripted and what is checked.
struct Session {
    struct Key {
        double t = 0.0;
        std::optional<Vec3> position;
        std::optional<Quat> rotation;
    };
    struct Track {
        std::string object;
        std::vector<Key> keys;
    };
    struct Set {
        double t = 0.0;
        std::string object, component, field, staticName;
        Json value;
    };
    // What a watch or an expectation reads: a field of a component, a static, or an object's activity.
    struct Target {
        std::string object, component, field, staticName;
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
    std::vector<Set> sets;
    std::vector<Timed> gaze;
    std::vector<Timed> microphone;
    std::vector<Watch> watches;
    std::vector<Expect> expects;

    // Throws LoadError naming the file and the entry when the session is malformed.
    static Session parse(const Json& doc, const std::string& file);
};
