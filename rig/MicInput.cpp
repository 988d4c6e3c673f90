#include "rig/MicInput.h"

#include <algorithm>

#include "engine/audio/Microphone.h"
#include "engine/core/Logger.h"
#include "engine/core/World.h"

float MicInput::MicLoudness = 0.0f;

void MicInput::onEnable() {
    Microphone* mic = world().service<Microphone>();
    if (!mic) return;
    if (_device.empty()) {
        const std::vector<std::string> devices = mic->devices();
        if (devices.empty()) return;
        _device = devices.front();
    }
    log().info("_device" + _device);
    _clipRecord = mic->start(_device, true, 999, 44100);
    _isInitialized = _clipRecord.get() != nullptr;
    window_.assign(static_cast<size_t>(std::max(_sampleWindow, 0)), 0.0f);
}

void MicInput::update() {
    const float v = level();
    MicLoudness = v;
    l = v;
}

float MicInput::level() const {
    Microphone* mic = world().service<Microphone>();
    if (!_isInitialized || !mic || !_clipRecord || window_.empty()) return 0.0f;
    const int p = mic->getPosition(_device) - (_sampleWindow + 1);
    if (p < 0) return 0.0f;
    if (!_clipRecord->getData(window_, p)) return 0.0f;
    float loudest = 0.0f;
    for (float s : window_)
        loudest = std::max(loudest, s * s);
    return loudest;
}

void MicInput::onDisable() {
    stopRecording();
}

void MicInput::onDestroy() {
    stopRecording();
}

void MicInput::stopRecording() {
    Microphone* mic = world().service<Microphone>();
    if (mic && _isInitialized) mic->end(_device);
    _isInitialized = false;
}
