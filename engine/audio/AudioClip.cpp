#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include "engine/assets/LoadError.h"

std::unique_ptr<AudioClip> AudioClip::fromFile(const std::string& realPath, const std::string& shownName) {
    SF_INFO info{};
    SNDFILE* file = sf_open(realPath.c_str(), SFM_READ, &info);
    if (!file) throw LoadError(shownName + ": not a readable sound file (" + sf_strerror(nullptr) + ")");
    auto clip = std::make_unique<AudioClip>();
    clip->channels = info.channels;
    clip->frequency = info.samplerate;
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0) {
        sf_close(file);
        throw LoadError(shownName + ": the sound file has no channels or no sample rate");
    }
    clip->data.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    sf_count_t read = sf_readf_float(file, clip->data.data(), info.frames);
    sf_close(file);
    if (read < 0) throw LoadError(shownName + ": the sound file could not be decoded");
    clip->data.resize(static_cast<size_t>(read) * static_cast<size_t>(info.channels));
    return clip;
}
