/*
 * Keeps one recording per device name and moves samples from the backend into its clip. start()
 * opens the device and allocates the clip, update() drains the backend into it, and end() or a
 * full clip closes the device. now_ holds the time of the last update, so a recording started
 * between updates opens at that time.
 */
#include "engine/audio/Microphone.h"

#include <algorithm>

#include "engine/core/World.h"

Microphone::Microphone(std::unique_ptr<CaptureBackend> backend) : backend_(std::move(backend)) {
}

Microphone::~Microphone() {
    for (auto& [name, recording] : recordings_)
        if (recording.running) backend_->close(name);
}

Microphone& Microphone::install(World& world, std::unique_ptr<CaptureBackend> backend) {
    Microphone& microphone = world.addService(std::make_unique<Microphone>(std::move(backend)));
    // Gives a start() before the first frame hook the world's time instead of 0.
    microphone.now_ = world.time().timeAsDouble();
    world.addFrameHook(FramePhase::Input, HookOrder::Devices,
                       [&microphone, &world](float) { microphone.update(world.time().timeAsDouble()); });
    return microphone;
}

std::vector<std::string> Microphone::devices() const {
    return backend_->devices();
}

AudioClip* Microphone::start(const std::string& deviceName, bool loop, int lengthSec, int frequency) {
    if (lengthSec <= 0 || frequency <= 0) return nullptr;
    const auto names = backend_->devices();
    if (std::find(names.begin(), names.end(), deviceName) == names.end()) return nullptr;
    // Must come before open(), as the backend is addressed by device name only. If open() then
    // fails, the old recording is ended but its clip remains.
    end(deviceName);
    if (!backend_->open(deviceName, frequency, now_)) return nullptr;

    Recording& recording = recordings_[deviceName];
    // Replacing the clip destroys the device's previous one, so a pointer from an earlier start()
    // is no longer valid.
    recording.clip = std::make_unique<AudioClip>();
    recording.clip->channels = 1;
    recording.clip->frequency = frequency;
    recording.clip->data.assign(static_cast<std::size_t>(lengthSec) * static_cast<std::size_t>(frequency),
                                0.0f);
    recording.loop = loop;
    recording.running = true;
    recording.position = 0;
    return recording.clip.get();
}

void Microphone::end(const std::string& deviceName) {
    auto it = recordings_.find(deviceName);
    if (it == recordings_.end() || !it->second.running) return;
    it->second.running = false;
    backend_->close(deviceName);
}

bool Microphone::isRecording(const std::string& deviceName) const {
    auto it = recordings_.find(deviceName);
    return it != recordings_.end() && it->second.running;
}

int Microphone::getPosition(const std::string& deviceName) const {
    auto it = recordings_.find(deviceName);
    return it == recordings_.end() ? 0 : it->second.position;
}

void Microphone::update(double now) {
    now_ = now;
    for (auto& [name, recording] : recordings_) {
        if (!recording.running) continue;
        // The backend appends, so samples left from the last device or frame would be written
        // twice.
        scratch_.clear();
        backend_->read(name, now, scratch_);
        std::vector<float>& ring = recording.clip->data;
        const int length = static_cast<int>(ring.size());
        for (float sample : scratch_) {
            ring[static_cast<std::size_t>(recording.position)] = sample;
            if (++recording.position < length) continue;
            if (recording.loop) {
                recording.position = 0;
            } else {
                recording.running = false;
                // Samples left in scratch_ are dropped. Leaving the loop here also keeps position,
                // now equal to length, from being used as an index.
                backend_->close(name);
                break;
            }
        }
    }
}
