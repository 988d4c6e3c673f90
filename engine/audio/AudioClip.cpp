#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/assets/LoadError.h"

namespace {

std::string rateError(long long rate) {
    return "the sample rate " + std::to_string(rate) + " Hz is outside what sound devices support (" +
           std::to_string(AudioClip::kMinFrequency) + " to " + std::to_string(AudioClip::kMaxFrequency) +
           " Hz)";
}

// The words for a file the sound library refuses: its own, except for a WAV file whose format block
// gives no channels or a sample rate out of range, which the library reports only as an incomplete header.
std::string openError(const std::string& realPath) {
    const std::string library = sf_strerror(nullptr);
    std::ifstream in(realPath, std::ios::binary);
    char head[12] = {};
    if (!in.read(head, 12) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
        return "not a readable sound file (" + library + ")";
    auto le = [](const unsigned char* p, int bytes) {
        std::uint32_t v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = (v << 8) | p[i];
        return v;
    };
    // The chunks in order, until the format block ("fmt "), at most a few dozen of them.
    for (int chunk = 0; chunk < 64; ++chunk) {
        unsigned char header[8];
        if (!in.read(reinterpret_cast<char*>(header), 8)) break;
        const std::uint32_t size = le(header + 4, 4);
        if (std::memcmp(header, "fmt ", 4) == 0) {
            unsigned char fmt[8];
            if (size < 8 || !in.read(reinterpret_cast<char*>(fmt), 8)) break;
            const std::uint32_t channels = le(fmt + 2, 2), rate = le(fmt + 4, 4);
            if (channels == 0) return "the WAV file has no channels";
            if (rate < AudioClip::kMinFrequency || rate > AudioClip::kMaxFrequency) return rateError(rate);
            break;
        }
        in.seekg(size + (size & 1), std::ios::cur);
    }
    return "not a readable sound file (" + library + ")";
}

}  // namespace

std::unique_ptr<AudioClip> AudioClip::fromFile(const std::string& realPath, const std::string& shownName) {
    SF_INFO info{};
    SNDFILE* file = sf_open(realPath.c_str(), SFM_READ, &info);
    if (!file) throw LoadError(shownName + ": " + openError(realPath));
    struct Closer {
        SNDFILE* file;
        ~Closer() { sf_close(file); }
    } closer{file};
    if (info.channels <= 0 || info.frames < 0)
        throw LoadError(shownName + ": the sound file has no channels");
    if (info.samplerate < kMinFrequency || info.samplerate > kMaxFrequency)
        throw LoadError(shownName + ": " + rateError(info.samplerate));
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

bool AudioClip::getData(std::span<float> out, int offsetSamples) const {
    const std::size_t total = data.size();
    if (total == 0 || channels <= 0 || offsetSamples < 0 || offsetSamples >= samples()) return false;
    // With 4 stereo frames (8 values), offset 3 and room for 6 values, copying starts at index 6,
    // takes 2 values, then wraps to 0 for the other 4.
    std::size_t at = static_cast<std::size_t>(offsetSamples) * static_cast<std::size_t>(channels);
    std::size_t done = 0;
    while (done < out.size()) {
        const std::size_t n = std::min(out.size() - done, total - at);
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), n,
                    out.begin() + static_cast<std::ptrdiff_t>(done));
        done += n;
        at = 0;
    }
    return true;
}

namespace {

// A windowed-sinc kernel sampled finely once, read with linear interpolation between its points.
class SincTable {
public:
    static constexpr int kZeroCrossings = 16;  // on each side, at the kernel's cutoff
    static constexpr int kSteps = 256;         // table points per zero crossing

    // Holds one side of the symmetric kernel: 16 * 256 + 2 = 4098 points. The window falls from 1
    // at the centre to 0 at 16 crossings.
    SincTable() : values_(kZeroCrossings * kSteps + 2) {
        for (std::size_t i = 0; i < values_.size(); ++i) {
            const double x = static_cast<double>(i) / kSteps;  // in zero crossings
            const double sinc = x == 0.0 ? 1.0 : std::sin(M_PI * x) / (M_PI * x);
            const double w = x >= kZeroCrossings ? 0.0 : 0.5 + 0.5 * std::cos(M_PI * x / kZeroCrossings);
            values_[i] = sinc * w;
        }
    }
    // The kernel at x zero crossings from its centre.
    double at(double x) const {
        // For x = -0.501 this gives 128.256, so the result lies 0.256 of the way from point 128 to
        // point 129.
        x = std::fabs(x) * kSteps;
        const auto i = static_cast<std::size_t>(x);
        if (i + 1 >= values_.size()) return 0.0;
        const double f = x - static_cast<double>(i);
        return values_[i] + (values_[i + 1] - values_[i]) * f;
    }

private:
    std::vector<double> values_;
};

}  // namespace

std::vector<float> AudioClip::monoSamples(int targetFrequency) const {
    const int frames = samples();
    if (frames == 0 || frequency <= 0 || targetFrequency <= 0) return {};
    std::vector<float> mono(static_cast<std::size_t>(frames));
    for (int f = 0; f < frames; ++f) {
        double sum = 0.0;
        for (int c = 0; c < channels; ++c)
            sum += data[static_cast<std::size_t>(f) * static_cast<std::size_t>(channels) +
                        static_cast<std::size_t>(c)];
        mono[static_cast<std::size_t>(f)] = static_cast<float>(sum / channels);
    }
    if (targetFrequency == frequency) return mono;

    const double step = static_cast<double>(frequency) / targetFrequency;  // source frames per new sample
    const double cutoff = std::min(1.0, 1.0 / step);                       // of the source Nyquist
    const double reach = SincTable::kZeroCrossings / cutoff;               // source frames on each side
    const SincTable kernel;
    // A clip of a very low rate would grow without bound: the result holds at most kMaxSamples.
    const auto count = static_cast<std::size_t>(
        std::min(static_cast<double>(frames) / step, static_cast<double>(kMaxSamples)));
    std::vector<float> out(count);
    for (std::size_t k = 0; k < count; ++k) {
        const double centre = static_cast<double>(k) * step;
        const int first = std::max(0, static_cast<int>(std::ceil(centre - reach)));
        const int last = std::min(frames - 1, static_cast<int>(std::floor(centre + reach)));
        double sum = 0.0, weights = 0.0;
        for (int i = first; i <= last; ++i) {
            const double w = kernel.at((i - centre) * cutoff);
            sum += w * mono[static_cast<std::size_t>(i)];
            weights += w;
        }
        // Dividing by the weights keeps a constant level constant, also near the ends.
        out[k] = weights != 0.0 ? static_cast<float>(sum / weights) : 0.0f;
    }
    return out;
}
