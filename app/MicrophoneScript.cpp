/*
 * Plays a session's sound files through the simulated microphone. schedule() has to run first: it
 * checks each entry and hands its clip to the device with its start time. apply() plays nothing;
 * it only notes entries in the timeline as their times pass, and reads "wav" unchecked because
 * schedule() has proved it to be a string.
 */
#include "app/MicrophoneScript.h"

#include "app/SessionReader.h"
#include "app/TimelineSink.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/LoadError.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Microphone.h"
#include "engine/audio/SimulatedCapture.h"
#include "engine/core/World.h"

void MicrophoneScript::schedule(World& world) {
    // Without entries the run needs no simulated microphone, so this returns before asking for
    // one.
    if (session_.microphone.empty()) return;
    auto* microphone = world.service<Microphone>();
    // Any other capture backend gives null here, as does a world with no microphone service.
    auto* simulated = microphone ? dynamic_cast<SimulatedCapture*>(&microphone->backend()) : nullptr;
    if (!simulated) throw LoadError(session_.file + ": microphone: this run has no simulated microphone");
    for (size_t i = 0; i < session_.microphone.size(); ++i) {
        const std::string where = session_.file + ": " + SessionReader::entry("microphone", i) + ".wav: ";
        const Json& entry = session_.microphone[i].value;
        auto wav = entry.find("wav");
        if (wav == entry.end() || !wav->is_string())
            throw LoadError(where + "expected the content path of a sound file");
        AudioClip* clip = nullptr;
        try {
            clip = world.service<AssetStore>()->load<AudioClip>(wav->get<std::string>());
        } catch (const LoadError& e) {
            // Thrown again with the entry's name in front, since the loader does not know which
            // entry asked.
            throw LoadError(where + e.what());
        }
        if (!clip) throw LoadError(where + "not a sound file");
        simulated->play(SimulatedCapture::kDefaultDevice, *clip, session_.microphone[i].t);
    }
}

void MicrophoneScript::apply(double now, TimelineSink& timeline) {
    while (next_ < session_.microphone.size() && session_.microphone[next_].t <= now + 1e-9)
        timeline.event(now, "microphone " + session_.microphone[next_++].value["wav"].get<std::string>());
}
