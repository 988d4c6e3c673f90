// A sound file decoded into a clip, from a file in memory that holds the bytes.
#include "FuzzTargets.h"
#include "MemoryFile.h"
#include "engine/assets/LoadError.h"
#include "engine/audio/AudioClip.h"

int fuzzSoundFile(const std::uint8_t* data, std::size_t size) {
    static MemoryFile file("stillroom-fuzz-sound");
    if (!file.write(data, size)) return 0;
    try {
        AudioClip::fromFile(file.path(), "audio/fuzz.wav");
    } catch (const LoadError&) {
    }
    return 0;
}
