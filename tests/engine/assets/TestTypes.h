/*
 * Gives the asset tests a small set of types to register and a ready world to load them in. Each
 * described type lists its members in a static describe, which registration uses to reach them by
 * name. AssetWorld ties this together: it installs the assets, registers the types and then loads
 * the project, in that order. Recorder and Spawner also keep static state, which is shared by all
 * worlds in the process.
 */
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ContentPaths.h"
#include "engine/assets/EngineAssets.h"
#include "engine/assets/TypeBuilder.h"

enum class Mood { Calm, Busy };

struct Settings {
    float speed = 1.0f;
    std::vector<std::string> words;
    // A template on the builder, so the record does not depend on one concrete builder type.
    template <class B>
    static void describe(B& t) {
        t.field("speed", &Settings::speed).field("words", &Settings::words);
    }
};

class TextAsset : public Asset {
public:
    std::string text;
};

// Lifecycle calls of every recorder go to one list the test owns.
class Recorder : public Behaviour {
public:
    std::string label;
    // Static and not owned: a test that points it at a local list must clear it before that list
    // goes out of scope.
    static std::vector<std::string>* calls;
    void awake() override { note("awake"); }
    void onDestroy() override { note("onDestroy"); }
    void note(const char* what) {
        // With no list set the call is dropped; otherwise a recorder labelled "a" adds "a.awake"
        // or "a.onDestroy".
        if (calls) calls->push_back(label + "." + what);
    }
    static void describe(TypeBuilder<Recorder>& t) { t.field("label", &Recorder::label); }
};

class Spawner : public Behaviour {
public:
    Ref<SceneObject> Template;
    Ref<Transform> Anchor;
    Ref<Recorder> recorder;
    Ref<TextAsset> text;
    std::vector<Ref<Transform>> points;
    float rate = 0.5f;
    int count = 3;
    bool flag = false;
    std::string label = "none";
    Vec3 offset{0.0f};
    Color tint{1.0f};
    Mood mood = Mood::Calm;
    Settings settings;
    LayerMask mask;
    Event<std::string> Said;
    std::vector<std::string> heard;

    static float shared;
    static int resets;

    static void resetShared() {
        shared = 0.0f;
        ++resets;
    }
    // Multiplies in place, so after resetShared the value stays 0 until something else sets it.
    static void scaleShared(float by) { shared *= by; }

    void hear(std::string word) { heard.push_back(word); }
    void poke() { heard.push_back("poked"); }

    static void describe(TypeBuilder<Spawner>& t) {
        t.field("Template", &Spawner::Template)
            .field("Anchor", &Spawner::Anchor)
            .field("recorder", &Spawner::recorder)
            .field("text", &Spawner::text)
            .field("points", &Spawner::points)
            .field("rate", &Spawner::rate)
            .field("count", &Spawner::count)
            .field("flag", &Spawner::flag)
            .field("label", &Spawner::label)
            .field("offset", &Spawner::offset)
            .field("tint", &Spawner::tint)
            .field("mood", &Spawner::mood)
            .field("settings", &Spawner::settings)
            .field("mask", &Spawner::mask)
            .field("Said", &Spawner::Said)
            .method("hear", &Spawner::hear)
            .method("poke", &Spawner::poke)
            .staticField("shared", &Spawner::shared, 2.5f)
            .staticMethod("resetShared", &Spawner::resetShared)
            .staticMethod("scaleShared", &Spawner::scaleShared)
            .check("count", [](const Spawner& s) {
                // An empty string means the value is accepted: 0 passes, while -1 gives "must not
                // be negative, got -1".
                return s.count >= 0 ? std::string() : "must not be negative, got " + std::to_string(s.count);
            });
    }
};

inline void registerTestTypes(TypeRegistry& r) {
    r.enumeration<Mood>("Mood", {{"Calm", Mood::Calm}, {"Busy", Mood::Busy}});
    r.record<Settings>("Settings");
    r.asset<TextAsset>("TextAsset", [](const std::string& path, World& w) {
        std::ifstream in(w.service<ContentPaths>()->existing(path));
        std::stringstream s;
        // An empty file inserts nothing and sets the stream's fail bit, but str() still returns
        // the empty text.
        s << in.rdbuf();
        auto a = std::make_unique<TextAsset>();
        a->text = s.str();
        // Naming the base type here makes the lambda's deduced return type a pointer to Asset
        // instead of TextAsset.
        return std::unique_ptr<Asset>(std::move(a));
    });
    r.component<Recorder>("Recorder");
    r.component<Spawner>("Spawner");
}

// A world with the engine's assets, the test types and the test content folder.
struct AssetWorld {
    World world;
    // Members are initialised in declaration order and this initialiser uses world, so world must
    // stay above it. The path is joined by literal concatenation, so the macro has to expand to a
    // string literal.
    TypeRegistry& registry = installAssets(world, STILLROOM_TEST_DATA "/assets");
    AssetWorld() {
        registerTestTypes(registry);
        loadProject(world);
    }
};
