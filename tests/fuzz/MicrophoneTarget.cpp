// A sound file fed to the simulated microphone: decoded, then turned into the one channel at 16 kHz that
// the speech recogniser records.
#include "FuzzTargets.h"
#include "MemoryFile.h"
#include "engine/assets/LoadError.h"
#include "engine/audio/AudioClip.h"

int fuzzMicrophoneSound(const std::uint8_t* data, std::size_t size) {
    static MemoryFile file("stillroom-fuzz-microphone");
    if (!file.write(data, size)) return 0;
    try {
        AudioClip::fromFile(file.path(), "audio/fuzz.wav")->monoSamples(16000);
    } catch (const LoadError&) {
    }
    return 0;
}
