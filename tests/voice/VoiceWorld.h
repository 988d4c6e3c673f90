#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "RecordingParent.h"
#include "engine/assets/EngineAssets.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/Microphone.h"
#include "engine/audio/SimulatedCapture.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/NativeLibraries.h"
#include "engine/platform/ResourceBundles.h"
#include "engine/platform/TextCase.h"
#include "voice/DesktopSpeechRecognizer.h"
#include "voice/VoiceTypes.h"

// A clock whose next frame lasts as long as the test says.
class StepClock : public Clock {
public:
    double next = 0.02;
    double nextFrame() override { return next; }
};

// A world as the desktop program makes it for the voice path: the content folder, the voice statics, the
// application facts, simulated capture devices, the native libraries of the program's library folder (the
// real SpeechRecognizer unless the test provides another), and an owner that records every report.
class VoiceWorld {
public:
    explicit VoiceWorld(std::vector<std::string> devices = {"Desk microphone", "Headset"},
                        std::filesystem::path libraryFolder = NativeLibrary::programLibraryFolder())
        : world(std::make_unique<StepClock>()) {
        clock = static_cast<StepClock*>(&world.clock());
        registerVoiceTypes(installAssets(world, STILLROOM_CONTENT_DIR));
        world.addService(Application::desktop(STILLROOM_CONTENT_DIR));
        auto simulated = std::make_unique<SimulatedCapture>(std::move(devices));
        capture = simulated.get();
        microphone = &Microphone::install(world, std::move(simulated));
        libraries = &world.addService(std::make_unique<NativeLibraries>(std::move(libraryFolder)));
    }

    // One frame of the given length: the microphone moves on, then the back end processes as its owner
    // does in its update.
    void frame(DesktopSpeechRecognizer& recognizer, double seconds = 0.02) {
        clock->next = seconds;
        world.step();
        recognizer.processing();
    }

    // What the voice component does at its creation and in its first frame, with its defaults (keyword
    // threshold 1e-10 as a single-precision value, microphone index 0) unless told otherwise.
    std::unique_ptr<DesktopSpeechRecognizer> make(bool printLog = true) {
        return std::make_unique<DesktopSpeechRecognizer>(printLog, world, bundles);
    }
    void setUp(DesktopSpeechRecognizer& recognizer, std::vector<GrammarFileStruct>& grammars,
               const std::string& keyword = "", const std::string& language = "en_US",
               const std::string& microphoneIndex = "0", double vadThreshold = 4.0) {
        for (auto& grammar : grammars)
            for (auto& command : grammar.commands)
                command = TextCase::toLower(command);
        recognizer.keywordThreshold(static_cast<double>(1e-10f));
        recognizer.setVadThreshold(vadThreshold);
        recognizer.initialization(&parent, language, grammars, keyword, microphoneIndex);
    }

    World world;
    StepClock* clock = nullptr;
    SimulatedCapture* capture = nullptr;
    Microphone* microphone = nullptr;
    NativeLibraries* libraries = nullptr;
    ResourceBundles bundles{ResourceBundles::defaultRoots(STILLROOM_CONTENT_DIR)};
    RecordingParent parent;
};
