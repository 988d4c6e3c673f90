#include "voice/DesktopSpeechRecognizer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/audio/Microphone.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/NativeLibraries.h"

namespace {

NativeLibrary* loadLibrary(World& world, std::string& problem) {
    auto* libraries = world.service<NativeLibraries>();
    if (!libraries) {
        problem = "no native libraries in this program";
        return nullptr;
    }
    NativeLibrary* library = libraries->load(DesktopSpeechRecognizer::DLL_NAME);
    if (!library)
        problem = "can't load the native library " + std::string(DesktopSpeechRecognizer::DLL_NAME) + ": " +
                  libraries->problem(DesktopSpeechRecognizer::DLL_NAME);
    return library;
}

std::int32_t asBool(bool value) {
    return value ? 1 : 0;
}

// The library's error descriptions while one call of this thread runs: its receivers take no context,
// and it calls them on the calling thread before that call returns.
thread_local std::vector<std::string>* libraryErrors = nullptr;

void collectLibraryError(const char* text) {
    if (libraryErrors && text) libraryErrors->emplace_back(text);
}

}  // namespace

DesktopSpeechRecognizer::DesktopSpeechRecognizer(bool printLogEnabled, World& world,
                                                 const ResourceBundles& resources)
    : BaseSpeechRecognizer(world.log(), resources),
      _deviceName(),
      _floatRaw(2),
      _audioBuffer(static_cast<std::size_t>(kMaxSamplesPerCall) * 2),
      log_(world.log()),
      microphone_(world.service<Microphone>()),
      application_(world.service<Application>()),
      libraryProblem_(),
      library_(loadLibrary(world, libraryProblem_)),
      makeSR_(library_, "makeSR"),
      printLog_(library_, "printLog"),
      printDecoderLog_(library_, "printDecoderLog"),
      saveLogIntoFile_(library_, "saveLogIntoFile"),
      setVadThreshold_(library_, "setVadThreshold"),
      setBaseGrammar_(library_, "setBaseGrammar"),
      runRecognizerSetup_(library_, "runRecognizerSetup"),
      addWordIntoDictionary_(library_, "addWordIntoDictionary"),
      addGrammarString_(library_, "addGrammarString"),
      setKeyword_(library_, "setKeyword"),
      setThreshold_(library_, "setThreshold"),
      startListeningMic_(library_, "startListeningMic"),
      readMicBuffer_(library_, "readMicBuffer"),
      getRecognitionResult_(library_, "getRecognitionResult"),
      changeGrammar_(library_, "changeGrammar"),
      setSearchKeyword_(library_, "setSearchKeyword"),
      disposeSR_(library_, "disposeSR"),
      setCrashReciever_(library_, "setCrashReciever") {
    // No owner to tell yet: the engine log has a missing library or entry point now, and initialization
    // reports it to the owner.
    auto make = entry(makeSR_);
    _sp = make ? make() : nullptr;
    if (auto print = entry(printLog_)) print(_sp, asBool(printLogEnabled));
    // The decoder's configuration and progress notes only when the user asked for them (--verbose).
    if (application_ && application_->verbose())
        if (auto decoder = entry(printDecoderLog_)) decoder(_sp, 1);
}

void DesktopSpeechRecognizer::describe(TypeBuilder<DesktopSpeechRecognizer>& t) {
    World& world = t.registry().world();
    t.staticField("_sp", &DesktopSpeechRecognizer::_sp, nullptr,
                  std::function<void(void*&)>([&world](void*& handle) { releaseAtWorldEnd(world, handle); }));
}

void DesktopSpeechRecognizer::releaseAtWorldEnd(World& world, void*& handle) {
    if (!handle) return;
    auto* libraries = world.service<NativeLibraries>();
    NativeLibrary* library = libraries ? libraries->loaded(DLL_NAME) : nullptr;
    if (auto dispose = library ? NativeFunction<void(void*)>(library, "disposeSR").get() : nullptr)
        dispose(handle);
    handle = nullptr;
}

template <class Signature>
typename NativeFunction<Signature>::Pointer DesktopSpeechRecognizer::entry(
    NativeFunction<Signature>& function) {
    auto address = function.get();
    if (!address) reportMissing(function.name());
    return address;
}

// Each missing entry point (or the whole library) is told once to the engine log while there is no owner,
// and once to the owner.
void DesktopSpeechRecognizer::reportMissing(const std::string& entryPoint) {
    const std::string key = library_ ? entryPoint : std::string();
    auto& told = _parent ? toldOwner_ : toldLog_;
    if (std::find(told.begin(), told.end(), key) != told.end()) return;
    told.push_back(key);
    const std::string message =
        library_ ? "the native library " + std::string(DLL_NAME) + " has no entry point " + entryPoint
                 : libraryProblem_;
    if (_parent) {
        onError(message);
    } else {
        log_.error(message);
    }
}

void DesktopSpeechRecognizer::initialization(IVesperhall* parent, const std::string& language,
                                             std::span<GrammarFileStruct> grammars, std::string keyword,
                                             const std::string& microphoneName) {
    _parent = parent;
    initialized_ = true;
    const bool ready = initialize(language, grammars, keyword, microphoneName);
    if (_parent) _parent->onInitResult(std::string(ready ? TRUE : FALSE));
    if (startHeld_) {
        startHeld_ = false;
        startListening();
    }
}

bool DesktopSpeechRecognizer::initialize(const std::string& language, std::span<GrammarFileStruct> grammars,
                                         std::string& keyword, const std::string& microphoneName) {
    // Without a recogniser of its own, nothing below can work.
    if (!entry(makeSR_)) return false;
    auto saveLog = entry(saveLogIntoFile_);
    auto setVad = entry(setVadThreshold_);
    auto setBase = entry(setBaseGrammar_);
    if (!saveLog || !setVad || !setBase) return false;
    saveLog(_sp, asBool(false));
    setVad(_sp, 4.0);
    setBase(_sp, "main");

    chooseDevice(microphoneName);
    onRecieveLogMess("start initialization");

    if (!application_) {
        onError("the application's streaming-assets folder is unknown");
        return false;
    }
    const std::string modelPath =
        application_->streamingAssetsPath() + "/Vesperhall/acousticModels/" + language + "/";
    auto setUp = entry(runRecognizerSetup_);
    if (!setUp) return false;
    // The library says why it refuses a model; the reason follows the refusal as a line of its own.
    std::vector<std::string> reasons;
    if (auto setCrash = setCrashReciever_.get()) setCrash(_sp, collectLibraryError);
    libraryErrors = &reasons;
    const bool loaded = setUp(_sp, modelPath.c_str());
    libraryErrors = nullptr;
    if (!loaded) {
        onError(std::string(ERROR_ON_INIT) + std::string(DELIMITER) + modelPath);
        for (const std::string& reason : reasons)
            onError(reason);
        return false;
    }

    std::optional<OrderedStringMap> words = getWordsPhones(language, grammars, keyword);
    if (!words) {
        onError("error on init dictionary");
        return false;
    }
    auto addWord = entry(addWordIntoDictionary_);
    if (!addWord) return false;
    for (const auto& [word, phones] : *words) {
        onRecieveLogMess("add word:" + word + " phones:" + phones);
        if (!addWord(_sp, word.c_str(), phones.c_str())) {
            onError(std::string(ERROR_ON_ADD_WORD) + ":[" + word + "] phones:[" + phones + "]");
            return false;
        }
    }

    auto addGrammar = entry(addGrammarString_);
    if (!addGrammar) return false;
    for (const auto& grammar : grammars) {
        const std::string text = grammarText(grammar);
        onRecieveLogMess("try add grammar: " + grammar.name + "\n" + text);
        if (!addGrammar(_sp, grammar.name.c_str(), text.c_str())) {
            onError(std::string(ERROR_ON_ADD_GRAMMAR) + std::string(DELIMITER) + grammar.name);
            return false;
        }
    }

    if (!keyword.empty()) {
        onRecieveLogMess("try add keyword:" + keyword);
        auto setPhrase = entry(setKeyword_);
        if (!setPhrase) return false;
        setPhrase(_sp, keyword.c_str());
    }
    return true;
}

// The device at the decimal index; a text that is no decimal number picks the first device, silently.
// An index outside the list picks the first device too, after an error naming it; with no device at all
// there is nothing to record, and the owner is told so.
void DesktopSpeechRecognizer::chooseDevice(const std::string& microphoneName) {
    const std::vector<std::string> devices =
        microphone_ ? microphone_->devices() : std::vector<std::string>();
    std::int32_t index = 0;
    const char* end = microphoneName.data() + microphoneName.size();
    const auto [at, failure] = std::from_chars(microphoneName.data(), end, index);
    const bool parsed = failure == std::errc() && at == end && !microphoneName.empty();
    if (devices.empty()) {
        _deviceName.clear();
        onError("no capture device: the list of microphones is empty");
        return;
    }
    if (!parsed) {
        _deviceName = devices.front();
        return;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= devices.size()) {
        onError("no capture device at index " + microphoneName + " (" + std::to_string(devices.size()) +
                " in the list); taking the first");
        index = 0;
    }
    _deviceName = devices[static_cast<std::size_t>(index)];
    onRecieveLogMess(_deviceName);
}

void DesktopSpeechRecognizer::setVadThreshold(double value) {
    if (auto set = entry(setVadThreshold_)) set(_sp, value);
}

void DesktopSpeechRecognizer::setKeywordThreshold(double pValue) {
    if (auto set = entry(setThreshold_)) set(_sp, pValue);
}

void DesktopSpeechRecognizer::switchGrammar(const std::string& grammarName) {
    auto change = entry(changeGrammar_);
    if ((!change || !change(_sp, grammarName.c_str())) && _parent)
        _parent->onError("Can't switch grammar to " + grammarName);
}

void DesktopSpeechRecognizer::searchKeyword() {
    auto search = entry(setSearchKeyword_);
    if ((!search || !search(_sp)) && _parent) _parent->onError("Can't searchKeyword");
}

void DesktopSpeechRecognizer::freeResource() {
    if (auto dispose = entry(disposeSR_)) dispose(_sp);
    _sp = nullptr;
}

void DesktopSpeechRecognizer::startListening() {
    if (!initialized_) {
        startHeld_ = true;
        return;
    }
    _audioClip = microphone_ ? microphone_->start(_deviceName, true, LENGTH_SEC, SAMPLE_RATE) : nullptr;
    if (!_audioClip) {
        if (_parent) _parent->onError("Can't record from the capture device [" + _deviceName + "]");
        return;
    }
    // A new recording starts empty: reading on from an older read position would hand over silence that
    // was never recorded.
    _lastSample = microphone_->getPosition(_deviceName);
    auto start = entry(startListeningMic_);
    _isListening = start && start(_sp) != 0;
    if (!_isListening && _parent) _parent->onError("Can't start listening");
}

void DesktopSpeechRecognizer::stopListening() {
    startHeld_ = false;
    if (!_isListening) return;
    _isListening = false;
    if (microphone_) microphone_->end(_deviceName);
}

void DesktopSpeechRecognizer::processing() {
    if (!_isListening) return;
    const int count = GetData();
    if (count < 1) return;
    auto read = entry(readMicBuffer_);
    auto poll = entry(getRecognitionResult_);
    if (!read || !poll) {
        // Missing for good: listening cannot go on.
        stopListening();
        return;
    }
    // At most 2500 samples fit a hand-over: a longer batch goes in several, each polled after it, so a
    // phrase in the first part is reported (and acted on) before the rest is decoded.
    for (int offset = 0; offset < count && _isListening; offset += kMaxSamplesPerCall) {
        const int samples = std::min(kMaxSamplesPerCall, count - offset);
        const int bytes = ConvertAudioClipDataToInt16ByteArray(
            std::span<const float>(_micBuffer).subspan(static_cast<std::size_t>(offset)), samples);
        if (!read(_sp, _audioBuffer.data(), bytes)) {
            if (_parent) _parent->onError("Can't read microphone buffer");
            return;
        }
        const char* result = poll(_sp);
        if (!result) continue;
        const std::string phrase(result);
        if (!phrase.empty() && _parent) _parent->onRecognitionResult(phrase);
    }
}

// The samples recorded since the last frame, into _micBuffer.
// When the capture position has wrapped around the ring since then, the samples up to the ring's end and
// those from its start up to the position are both taken.
int DesktopSpeechRecognizer::GetData() {
    const int pos = microphone_ ? microphone_->getPosition(_deviceName) : 0;
    int count = 0;
    if (_audioClip && pos != _lastSample) {
        count = pos - _lastSample;
        if (count < 0) count += _audioClip->samples();
        // Its length is always the frame's count; its memory stays once grown.
        _micBuffer.resize(static_cast<std::size_t>(count));
        if (!_audioClip->getData(_micBuffer, _lastSample)) count = 0;
    }
    _lastSample = pos;
    return count;
}

// 16-bit little-endian PCM of the first `samples` values (at most 2500) into _audioBuffer; the number of
// bytes written. Each value is scaled by 32767 in single precision and rounded to the nearest integer, ties
// to even; a value beyond the 16-bit range (a sample outside -1 to 1) is clamped to it.
int DesktopSpeechRecognizer::ConvertAudioClipDataToInt16ByteArray(std::span<const float> data, int samples) {
    const auto count = std::min<std::size_t>({data.size(), static_cast<std::size_t>(std::max(samples, 0)),
                                              static_cast<std::size_t>(kMaxSamplesPerCall)});
    for (std::size_t i = 0; i < count; ++i) {
        const float scaled = data[i] * 32767.0f;
        const float rounded = std::clamp(std::nearbyint(scaled), -32768.0f, 32767.0f);
        GetBytes(_floatRaw, static_cast<std::int16_t>(std::isnan(rounded) ? 0.0f : rounded));
        _audioBuffer[2 * i] = _floatRaw[0];
        _audioBuffer[2 * i + 1] = _floatRaw[1];
    }
    return static_cast<int>(count * 2);
}

void DesktopSpeechRecognizer::GetBytes(std::span<std::uint8_t> bytes, std::int16_t value) {
    const auto bits = static_cast<std::uint16_t>(value);
    bytes[0] = static_cast<std::uint8_t>(bits & 0xff);
    bytes[1] = static_cast<std::uint8_t>(bits >> 8);
}
