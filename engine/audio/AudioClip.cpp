/*
 * Decodes sound files into interleaved float samples and hands them out either as blocks that wrap
 * around the clip or as one channel at a chosen rate. Positions are counted in frames and
 * multiplied by the channel count to index the samples. A rate change weights the source frames
 * around each new sample with a windowed-sinc table.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/LoadError.h"

std::unique_ptr<AudioClip> AudioClip::fromFile(const std::string& realPath, const std::string& shownName) {
    // libsndfile expects the format field to be zero when a file is opened for reading.
    SF_INFO info{};
    SNDFILE* file = sf_open(realPath.c_str(), SFM_READ, &info);
    if (!file) throw LoadError(shownName + ": not a readable sound file (" + sf_strerror(nullptr) + ")");
    auto clip = std::make_unique<AudioClip>();
    clip->channels = info.channels;
    clip->frequency = info.samplerate;
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0) {
        // The handle is a raw pointer, so it has to be closed before the throw.
        sf_close(file);
        throw LoadError(shownName + ": the sound file has no channels or no sample rate");
    }
    clip->data.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    sf_count_t read = sf_readf_float(file, clip->data.data(), info.frames);
    sf_close(file);
    if (read < 0) throw LoadError(shownName + ": the sound file could not be decoded");
    // Fewer frames may be decoded than the header announced; trimming drops the zeros left behind.
    // With 1000 stereo frames announced and 900 read, 1800 values remain.
    clip->data.resize(static_cast<size_t>(read) * static_cast<size_t>(info.channels));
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
    // A nonzero frame count also means channels is above 0, which the averaging below divides by.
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
    // Going from 48000 to 24000 gives step 2, cutoff 0.5 and a reach of 32 frames; from 24000 to
    // 48000 it is 0.5, 1 and 16.
    const double reach = SincTable::kZeroCrossings / cutoff;               // source frames on each side
    const SincTable kernel;
    const auto count = static_cast<std::size_t>(static_cast<double>(frames) / step);
    std::vector<float> out(count);
    for (std::size_t k = 0; k < count; ++k) {
        const double centre = static_cast<double>(k) * step;
        // Near either end the range is cut to frames that exist, so fewer weights add up there.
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
