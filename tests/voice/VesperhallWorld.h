#pragma once

#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "FakeSpeechLibrary.h"
#include "PluginHarness.h"
#include "VoiceWorld.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Scene.h"
#include "engine/platform/ConfiguredPermissions.h"
#include "engine/platform/DesktopPermissions.h"
#include "engine/platform/JavaBridge.h"
#include "engine/ui/UiTypes.h"
#include "voice/Vesperhall.h"

// Keeps what the voice component's events raise (bound in the scene to "heard" and "ready").
class EventRecorder : public Behaviour {
public:
    std::vector<std::string> phrases;
    std::vector<bool> inits;
    Ref<Log> echo;  // when set, each phrase heard is also written there
    void heard(const std::string& phrase) {
        phrases.push_back(phrase);
        if (echo) echo->add("heard " + phrase);
    }
    void ready(bool succeeded) { inits.push_back(succeeded); }
    static void describe(TypeBuilder<EventRecorder>& t) {
        t.method("heard", &EventRecorder::heard).method("ready", &EventRecorder::ready);
    }
};

// A bridge the world uses that is owned elsewhere (by a plugin harness).
class BorrowedBridge : public JavaBridge {
public:
    explicit BorrowedBridge(JavaBridge& bridge) : bridge_(bridge) {}
    JavaObject currentActivity() override { return bridge_.currentActivity(); }
    JavaConstruction construct(std::string_view className, const JavaObject& argument) override {
        return bridge_.construct(className, argument);
    }
    JavaCallResult call(const JavaObject& object, std::string_view method, JavaType result,
                        std::span<const JavaArg> args = {}) override {
        return bridge_.call(object, method, result, args);
    }
    JavaCallResult callStatic(const JavaObject& object, std::string_view method, JavaType result,
                              std::span<const JavaArg> args = {}) override {
        return bridge_.callStatic(object, method, result, args);
    }

private:
    JavaBridge& bridge_;
};

// A world for the voice component, as the program makes it for a desktop or an Android player: the engine's
// and the voice types, the application facts, the permissions (a desktop grants all; an Android player's
// are configured, none granted), simulated capture devices, the English dictionary, and on the desktop the
// stand-in of the native library. make() puts the component on an object "Voice" with its on-screen log on
// an object "Log" and its events bound to a recorder.
class VesperhallWorld {
public:
    enum class Player { Desktop, Android };

    explicit VesperhallWorld(Player player = Player::Desktop,
                             std::vector<std::string> devices = {"Desk microphone", "Headset"})
        : world(std::make_unique<StepClock>()) {
        clock = static_cast<StepClock*>(&world.clock());
        TypeRegistry& registry = installAssets(world, STILLROOM_CONTENT_DIR);
        registerUiTypes(registry);
        registerVoiceTypes(registry);
        registry.component<EventRecorder>("EventRecorder");
        world.addService(std::make_unique<Application>(
            player == Player::Android, std::string(STILLROOM_CONTENT_DIR) + "/StreamingAssets"));
        if (player == Player::Android) {
            permissions = &static_cast<ConfiguredPermissions&>(
                world.addService<Permissions>(std::make_unique<ConfiguredPermissions>()));
        } else {
            world.addService<Permissions>(std::make_unique<DesktopPermissions>());
        }
        auto simulated = std::make_unique<SimulatedCapture>(std::move(devices));
        capture = simulated.get();
        Microphone::install(world, std::move(simulated));
        world.addService(std::make_unique<NativeLibraries>()).provide(library.library());
        world.addService(
            std::make_unique<ResourceBundles>(ResourceBundles::defaultRoots(STILLROOM_CONTENT_DIR)));
        world.log().addSink(&logged);
        scene = &world.scenes().createScene("test");
    }
    ~VesperhallWorld() {
        world.scenes().unload();
        world.log().removeSink(&logged);
    }

    // The recogniser plugin of an Android player, reached through its harness's bridge; kept until the
    // scene has gone.
    PluginHarness& usePlugin(PluginHarness::Kind kind) {
        plugin = PluginHarness::make(kind, world, true);
        world.addService<JavaBridge>(std::make_unique<BorrowedBridge>(plugin->bridge()));
        return *plugin;
    }

    // The component, its fields set by setUp before it wakes; withLog false: no on-screen log.
    Vesperhall* make(const std::function<void(Vesperhall&)>& setUp = {}, bool withLog = true) {
        SceneObject* logObject = scene->createObject("Log");
        label = logObject->addComponent<Text>();
        Log* onScreen = logObject->addComponent<Log>();
        recorder = scene->createObject("Recorder")->addComponent<EventRecorder>();
        SceneObject* object = scene->createDormant("Voice");
        voice = object->addComponent<Vesperhall>();
        voice->grammarStructs = {{"main", {"lamb", "home"}}};
        if (withLog) voice->log = Ref<Log>(onScreen);
        voice->RecognitionResult.listeners.push_back({Ref<Component>(recorder), "heard"});
        voice->InitResult.listeners.push_back({Ref<Component>(recorder), "ready"});
        if (setUp) setUp(*voice);
        scene->makeLive(*object);
        return voice;
    }

    void frame(double seconds = 0.02) {
        clock->next = seconds;
        world.step();
    }

    // The on-screen log's lines, newest first, each without its time stamp (which must be there) and its
    // closing line feed. A line holding line feeds itself stands until the next time stamp.
    std::vector<std::string> lines() const { return logLines(label->text); }
    static std::vector<std::string> logLines(const std::string& text) {
        static const std::regex stamp(R"((^|\n)\[\d\d:\d\d:\d\d\] )");
        std::vector<std::string> out;
        std::vector<std::pair<std::size_t, std::size_t>> at;  // where each stamp starts and its text begins
        for (auto it = std::sregex_iterator(text.begin(), text.end(), stamp); it != std::sregex_iterator();
             ++it)
            at.emplace_back(static_cast<std::size_t>(it->position() + (*it)[1].length()),
                            static_cast<std::size_t>(it->position() + it->length()));
        if (!text.empty() && (at.empty() || at.front().first != 0)) return {"(no time stamp: " + text + ")"};
        for (std::size_t i = 0; i < at.size(); ++i) {
            const std::size_t end = i + 1 < at.size() ? at[i + 1].first : text.size();
            if (text[end - 1] != '\n') return {"(no line feed: " + text + ")"};
            out.push_back(text.substr(at[i].second, end - 1 - at[i].second));
        }
        return out;
    }

    // The library calls since the first one starting with `from`, those starting with one of `kinds` only.
    std::vector<std::string> calls(const std::vector<std::string>& kinds,
                                   const std::string& from = "") const {
        std::vector<std::string> out;
        for (const std::string& call : from.empty() ? library.calls : library.since(from))
            for (const std::string& kind : kinds)
                if (call.rfind(kind, 0) == 0) out.push_back(call);
        return out;
    }

    FakeSpeechLibrary library;
    World world;
    StepClock* clock = nullptr;
    SimulatedCapture* capture = nullptr;
    ConfiguredPermissions* permissions = nullptr;
    MemoryLogSink logged;
    Scene* scene = nullptr;
    Text* label = nullptr;
    EventRecorder* recorder = nullptr;
    Vesperhall* voice = nullptr;
    std::unique_ptr<PluginHarness> plugin;
};
