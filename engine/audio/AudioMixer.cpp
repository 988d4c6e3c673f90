#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

void AudioMixer::enrol(Component& c) {
    sources_.add(static_cast<AudioSource&>(c));
}

void AudioMixer::leave(Component& c) {
    sources_.remove(static_cast<AudioSource&>(c));
    voices_.erase(static_cast<AudioSource*>(&c));
}

float AudioMixer::attenuation(float distance) {
    if (distance > kMaxDistance) return 0.0f;
    return distance <= kMinDistance ? 1.0f : kMinDistance / distance;
}

void AudioMixer::setListener(const Vec3* position) {
    hasListener_ = position != nullptr;
    if (position) listener_ = *position;
}

void AudioMixer::listenAtMainCamera(World& world) {
    Camera* head = Camera::main(world);
    Vec3 at = head ? head->transform().position() : Vec3(0.0f);
    setListener(head ? &at : nullptr);
}

void AudioMixer::mix(std::span<float> out, int frames, int rate) {
    frames = std::min(frames, static_cast<int>(out.size() / 2));
    if (frames <= 0 || rate <= 0) return;
    sources_.forEach([&](AudioSource& s) {
        Voice& v = voices_[&s];
        if (!s.isPlaying() || !s.clip) {
            v.ended = true;
            return;
        }
        const AudioClip& clip = *s.clip;
        const int length = clip.samples();
        if (length <= 0 || clip.channels <= 0) return;
        // A new play (or a voice first heard) starts where the source's clock has it; a voice that has
        // drifted more than a quarter second from the source is brought back.
        const double there = static_cast<double>(s.timeSamples());
        if (v.plays != s.playCount() || std::fabs(v.cursor - there) > 0.25 * clip.frequency) {
            v.plays = s.playCount();
            v.cursor = there;
            v.ended = false;
        }
        if (v.ended) return;
        // A source's volume is a loudness from silent to full: values outside (a controller easing a
        // sound a little past 0) are clamped, never played inverted or amplified.
        float gain = std::isfinite(s.volume) ? std::clamp(s.volume, 0.0f, 1.0f) : 0.0f;
        if (hasListener_) gain *= attenuation(glm::distance(s.transform().position(), listener_));
        const double step = static_cast<double>(clip.frequency) / rate;
        const int ch = clip.channels;
        for (int i = 0; i < frames; ++i) {
            if (v.cursor >= length) {
                if (!s.loop) {
                    v.ended = true;
                    break;
                }
                v.cursor = std::fmod(v.cursor, static_cast<double>(length));
            }
            const int a = static_cast<int>(v.cursor);
            const int b = a + 1 < length ? a + 1 : (s.loop ? 0 : a);
            const float f = static_cast<float>(v.cursor - a);
            auto sample = [&](int channel) {
                const float x = clip.data[static_cast<size_t>(a * ch + channel)];
                const float y = clip.data[static_cast<size_t>(b * ch + channel)];
                return x + (y - x) * f;
            };
            const float left = sample(0);
            const float right = ch > 1 ? sample(1) : left;
            out[static_cast<size_t>(i * 2)] += left * gain;
            out[static_cast<size_t>(i * 2 + 1)] += right * gain;
            v.cursor += step;
        }
    });
}
