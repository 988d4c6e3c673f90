/*
 * Maps device names to open SDL capture ids and moves SDL's queued samples to the caller. The
 * clock times passed to open() and read() are ignored: capture begins when the device is unpaused,
 * and a read takes what has been queued.
 */
#include "engine/audio/SdlCapture.h"

#include <SDL.h>

SdlCapture::SdlCapture() {
    available_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!available_) problem_ = SDL_GetError();
}

SdlCapture::~SdlCapture() {
    // Devices are closed before the subsystem that owns them is shut down.
    for (const auto& [name, id] : open_)
        SDL_CloseAudioDevice(id);
    if (available_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<std::string> SdlCapture::devices() {
    std::vector<std::string> names;
    if (!available_) return names;
    // The 1 asks for capture devices, not outputs. SDL may return -1 when the count is unknown;
    // the loop then adds nothing.
    const int count = SDL_GetNumAudioDevices(1);
    for (int i = 0; i < count; ++i)
        if (const char* name = SDL_GetAudioDeviceName(i, 1)) names.emplace_back(name);
    return names;
}

bool SdlCapture::open(const std::string& device, int frequency, double) {
    if (!available_ || frequency <= 0) return false;
    // Without this, a second open would overwrite the stored id and the first device could no
    // longer be closed.
    close(device);
    SDL_AudioSpec wanted{};
    wanted.freq = frequency;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    wanted.callback = nullptr;  // queued: read on the main thread
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts the device's format to the one asked for.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(device.c_str(), 1, &wanted, &obtained, 0);
    if (id == 0) return false;
    open_[device] = id;
    SDL_PauseAudioDevice(id, 0);
    return true;
}

void SdlCapture::close(const std::string& device) {
    auto it = open_.find(device);
    if (it == open_.end()) return;
    SDL_CloseAudioDevice(it->second);
    open_.erase(it);
}

void SdlCapture::read(const std::string& device, double, std::vector<float>& out) {
    auto it = open_.find(device);
    if (it == open_.end()) return;
    const Uint32 queued = SDL_GetQueuedAudioSize(it->second);
    if (queued < sizeof(float)) return;
    const std::size_t first = out.size();
    out.resize(first + queued / sizeof(float));
    const Uint32 got = SDL_DequeueAudio(it->second, out.data() + first,
                                        static_cast<Uint32>((out.size() - first) * sizeof(float)));
    // Trims the tail when SDL delivers less than was reserved; samples already in out stay
    // untouched.
    out.resize(first + got / sizeof(float));
}
