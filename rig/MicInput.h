#pragma once

#include <string>
#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Microphone;

// A microphone level meter. While enabled it records a microphone (the first one when none is named)
// into a looping 999 s clip at 44100 Hz, and each frame takes the loudest square of the last
// `_sampleWindow` samples before the capture position as the level, in `l` and in the run-wide
// `MicLoudness`.
class MicInput : public Behaviour {
public:
    static float MicLoudness;
    float l = 0.0f;

    static void describe(TypeBuilder<MicInput>& t) {
        t.field("l", &MicInput::l)
            .field("_device", &MicInput::_device)
            .field("_sampleWindow", &MicInput::_sampleWindow)
            .staticField("MicLoudness", &MicInput::MicLoudness, 0.0f);
    }

protected:
    void onEnable() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

private:
    float level() const;
    void stopRecording();

    std::string _device;
    Ref<AudioClip> _clipRecord;
    int _sampleWindow = 128;
    bool _isInitialized = false;
    mutable std::vector<float> window_;  // the samples examined, kept to spare the allocation
};
