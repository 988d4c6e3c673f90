#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>

#include "engine/assets/LoadError.h"

std::unique_ptr<AudioClip> AudioClip::fromFile(const std::string& realPath, const std::string& shownName) {
    SF_INFO info{};
    SNDFILE* file = sf_open(realPath.c_str(), SFM_READ, &info);
    if (!file) throw LoadError(shownName + ": not a readable sound file (" + sf_strerror(nullptr) + ")");
    struct Closer {
        SNDFILE* file;
        ~Closer() { sf_close(file); }
    } closer{file};
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0)
        throw LoadError(shownName + ": the sound file has no channels or no sample rate");
    const auto channels = static_cast<sf_count_t>(info.channels);
    if (info.frames > static_cast<sf_count_t>(kMaxSamples) / channels)
        throw LoadError(shownName + ": the header claims " + std::to_string(info.frames) +
                        " frames, more than a clip may hold (" + std::to_string(kMaxSamples) + " samples)");
    auto clip = std::make_unique<AudioClip>();
    clip->channels = info.channels;
    clip->frequency = info.samplerate;
    // Decoded a block at a time, so memory follows what the file really holds, not what its header claims.
    const sf_count_t blockFrames = std::max<sf_count_t>(1, (sf_count_t{1} << 16) / channels);
    std::vector<float> block(static_cast<size_t>(blockFrames * channels));
    clip->data.reserve(
        static_cast<size_t>(std::min<sf_count_t>(info.frames * channels, sf_count_t{1} << 22)));
    sf_count_t total = 0;
    while (total < info.frames) {
        const sf_count_t read =
            sf_readf_float(file, block.data(), std::min(blockFrames, info.frames - total));
        if (read < 0) throw LoadError(shownName + ": the sound file could not be decoded");
        if (read == 0) break;
        clip->data.insert(clip->data.end(), block.begin(),
                          block.begin() + static_cast<ptrdiff_t>(read * channels));
        total += read;
    }
    if (total < info.frames)
        throw LoadError(shownName + ": the header claims " + std::to_string(info.frames) +
                        " frames, the file holds " + std::to_string(total));
    return clip;
}
