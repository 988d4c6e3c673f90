// A sound file decoded into a clip, from a file in memory that holds the bytes.
#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "FuzzTargets.h"
#include "engine/assets/LoadError.h"
#include "engine/audio/AudioClip.h"

int fuzzSoundFile(const std::uint8_t* data, std::size_t size) {
    static const int file = memfd_create("stillroom-fuzz-sound", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(file);
    if (file < 0 || ftruncate(file, 0) != 0) return 0;
    if (size > 0 && pwrite(file, data, size, 0) != static_cast<ssize_t>(size)) return 0;
    try {
        AudioClip::fromFile(path, "audio/fuzz.wav");
    } catch (const LoadError&) {
    }
    return 0;
}
