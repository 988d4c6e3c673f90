#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "voice/BaseSpeechRecognizer.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/platform/NativeFunction.h"

class Application;
class Microphone;
class NativeLibraries;
class World;

// The recogniser back end of every platform but Android: the native library "SpeechRecognizer" decodes,
// and this back end records the microphone into a looping one-second clip, hands the library each frame's
// new samples as 16 kHz mono 16-bit PCM and polls it for phrases, which it reports to the owner.
//
// The library recogniser's handle is the run-wide static _sp: each construction makes a new one (a handle
// already there is overwritten, not freed) and freeResource frees it. What the world still holds at its
// end is freed then.
//
// Where the library leaves things open:
// - a missing library or entry point is reported through onError (the library once, each entry point
//   once) and initialization reports "false"; nothing crashes;
// - a start asked for before initialization is held and carried out when initialization has reported;
// - the samples on both sides of the ring's wrap-around are read in the frame that sees the wrap;
// - a frame with more than 2500 new samples is handed over in several calls, each followed by a poll.
class DesktopSpeechRecognizer : public BaseSpeechRecognizer {
public:
    // The parameter type of the library's callback-registration entry points, which are never called.
    using FPtr = void (*)(const char* str);

    static constexpr std::string_view DLL_NAME = "SpeechRecognizer";
    static constexpr std::int32_t LENGTH_SEC = 1;
    static constexpr std::int32_t SAMPLE_RATE = 16000;

    // The library recogniser's handle; zero before the first construction and after disposal.
    static inline void* _sp = nullptr;

    // world: its log, microphone, native libraries and application facts; resources: the pronunciation
    // dictionaries. Both must outlive the back end.
    DesktopSpeechRecognizer(bool printLogEnabled, World& world, const ResourceBundles& resources);

    void startListening() override;
    void stopListening() override;
    void switchGrammar(const std::string& grammarName) override;
    void searchKeyword() override;
    void initialization(IVesperhall* parent, const std::string& language,
                        std::span<GrammarFileStruct> grammars, std::string keyword,
                        const std::string& microphoneName) override;
    void processing() override;
    void setVadThreshold(double value) override;

    // Registers _sp, reset with each world and freed at its end.
    static void describe(TypeBuilder<DesktopSpeechRecognizer>& t);

protected:
    void setKeywordThreshold(double pValue) override;
    void freeResource() override;

private:
    // The largest number of samples handed over in one call.
    static constexpr int kMaxSamplesPerCall = 2500;

    bool initialize(const std::string& language, std::span<GrammarFileStruct> grammars, std::string& keyword,
                    const std::string& microphoneName);
    void chooseDevice(const std::string& microphoneName);
    int GetData();
    int ConvertAudioClipDataToInt16ByteArray(std::span<const float> data, int samples);
    static void GetBytes(std::span<std::uint8_t> bytes, std::int16_t value);

    // The entry point's address, or null after reporting it (or the library) missing once.
    template <class Signature>
    typename NativeFunction<Signature>::Pointer entry(NativeFunction<Signature>& function);
    void reportMissing(const std::string& entryPoint);
    // Frees a handle the world still holds at its end.
    static void releaseAtWorldEnd(World& world, void*& handle);

    std::string _deviceName;
    Ref<AudioClip> _audioClip;
    std::int32_t _lastSample = 0;
    std::vector<std::uint8_t> _floatRaw;
    std::vector<float> _micBuffer;
    std::vector<std::uint8_t> _audioBuffer;

    Logger& log_;
    Microphone* microphone_;
    const Application* application_;
    std::string libraryProblem_;  // before library_, which is loaded filling it in
    NativeLibrary* library_;
    std::vector<std::string> toldLog_, toldOwner_;  // missing entry points reported ("" the library)
    bool initialized_ = false;
    bool startHeld_ = false;

    NativeFunction<void*()> makeSR_;
    NativeFunction<void(void*, std::int32_t)> printLog_;
    NativeFunction<void(void*, std::int32_t)> printDecoderLog_;
    NativeFunction<void(void*, std::int32_t)> saveLogIntoFile_;
    NativeFunction<void(void*, double)> setVadThreshold_;
    NativeFunction<void(void*, const char*)> setBaseGrammar_;
    NativeFunction<std::int32_t(void*, const char*)> runRecognizerSetup_;
    NativeFunction<std::int32_t(void*, const char*, const char*)> addWordIntoDictionary_;
    NativeFunction<std::int32_t(void*, const char*, const char*)> addGrammarString_;
    NativeFunction<void(void*, const char*)> setKeyword_;
    NativeFunction<void(void*, double)> setThreshold_;
    NativeFunction<std::int32_t(void*)> startListeningMic_;
    NativeFunction<std::int32_t(void*, const std::uint8_t*, std::int32_t)> readMicBuffer_;
    NativeFunction<const char*(void*)> getRecognitionResult_;
    NativeFunction<std::int32_t(void*, const char*)> changeGrammar_;
    NativeFunction<std::int32_t(void*)> setSearchKeyword_;
    NativeFunction<void(void*)> disposeSR_;
    NativeFunction<void(void*, void (*)(const char*))>
        setCrashReciever_;  // optional: the reasons of refusals
};
