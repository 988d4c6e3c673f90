#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>

#include "engine/core/EnrolledList.h"
#include "engine/core/Enrolment.h"
#include "engine/math/MathTypes.h"

class AudioSource;
class World;

// Mixes the playing audio sources of the live scene into stereo float frames for a sound device. Each
// source's voice starts where the source is when it is first heard (and again at each play()), follows its
// volume and loop setting, and is attenuated by its distance to the listener (the main camera): full
// volume within 1 m, then 1 / distance, silent beyond 500 m. Installed only where sound is played.
class AudioMixer : public Enrolment {
public:
    static constexpr float kMinDistance = 1.0f;
    static constexpr float kMaxDistance = 500.0f;

    void enrol(Component& c) override;
    void leave(Component& c) override;

    // The gain for a source at this distance from the listener.
    static float attenuation(float distance);

    // Where the listener stands; without one, nothing is attenuated.
    void setListener(const Vec3* position);
    // The listener where the world's main camera is now (none without a main camera).
    void listenAtMainCamera(World& world);

    // Adds frames × 2 samples (left, right) to out, which the caller has cleared or filled, at the
    // device's frame rate, and moves every voice on by that much.
    void mix(std::span<float> out, int frames, int rate);

    int voices() const { return static_cast<int>(voices_.size()); }

private:
    struct Voice {
        int plays = -1;
        double cursor = 0.0;  // in frames of the clip
        bool ended = false;
    };

    EnrolledList<AudioSource> sources_;
    std::unordered_map<const AudioSource*, Voice> voices_;
    bool hasListener_ = false;
    Vec3 listener_{0.0f};
};
