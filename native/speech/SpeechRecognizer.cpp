// The exported entry points: each finds the recogniser of its handle, runs with the decoder's log routed to
// that recogniser, and never lets an exception or a bad handle through to the caller.
#include "SpeechRecognizer.h"

#include <utility>

#include "DecoderLog.h"
#include "Notices.h"
#include "Recognizer.h"
#include "RecognizerRegistry.h"

using stillroom::speech::DecoderLog;
using stillroom::speech::LogSink;
using stillroom::speech::Notices;
using stillroom::speech::Recognizer;
using stillroom::speech::RecognizerRegistry;

namespace {

// Runs work on the handle's recogniser under the registry lock and returns its result, or refused
// when the handle is unknown or work throws. The one lock covers every recogniser, so calls on
// different handles wait for each other too.
template <class Result, class Work>
Result onRecognizer(void* handle, Result refused, Work work) {
    // Declared outside the locked block, because the notices are taken under the lock but
    // delivered after it.
    Notices pending;
    Result result = refused;
    {
        auto& registry = RecognizerRegistry::instance();
        std::lock_guard lock(registry.mutex());
        Recognizer* recognizer = registry.find(handle);
        if (!recognizer) return refused;
        // The earlier route is put back below; otherwise decoder output from outside this call
        // would still go to this recogniser.
        LogSink* previous = DecoderLog::route(&recognizer->log());
        // Caught here, not around the whole block, so that after a failure the route is still
        // restored and the queued notices are still taken.
        try {
            result = work(*recognizer);
        } catch (...) {
            result = refused;
        }
        DecoderLog::route(previous);
        pending = recognizer->takeNotices();
    }
    // Outside the lock, so that a receiver may call the library again.
    pending.deliver();
    return result;
}

// Adapts work without a result by returning a dummy 0. The three-argument call picks the overload
// above, so this does not recurse.
template <class Work>
void onRecognizer(void* handle, Work work) {
    onRecognizer(handle, 0, [&](Recognizer& recognizer) {
        work(recognizer);
        return 0;
    });
}

int32_t asBool(bool value) {
    return value ? 1 : 0;
}

}  // namespace

extern "C" {

// The recogniser is built before the lock is taken, so its construction does not hold up calls on
// other handles. An exception becomes null, since none may cross the C boundary.
void* makeSR(void) {
    try {
        DecoderLog::install();
        auto recognizer = std::make_unique<Recognizer>();
        auto& registry = RecognizerRegistry::instance();
        std::lock_guard lock(registry.mutex());
        return registry.add(std::move(recognizer));
    } catch (...) {
        return nullptr;
    }
}

// The entry leaves the registry first, so a second dispose of the same handle finds nothing and
// returns.
void disposeSR(void* sr) {
    auto& registry = RecognizerRegistry::instance();
    std::lock_guard lock(registry.mutex());
    auto recognizer = registry.remove(sr);
    if (!recognizer) return;
    LogSink* previous = DecoderLog::route(&recognizer->log());
    // Destroyed explicitly while its own log is routed; left to the end of the scope, destruction
    // would come after the route was restored.
    recognizer.reset();
    DecoderLog::route(previous);
}

void printLog(void* sr, int32_t value) {
    onRecognizer(sr, [&](Recognizer& r) { r.printLog(value != 0); });
}

void printDecoderLog(void* sr, int32_t value) {
    onRecognizer(sr, [&](Recognizer& r) { r.printDecoderLog(value != 0); });
}

void saveLogIntoFile(void* sr, int32_t value) {
    onRecognizer(sr, [&](Recognizer& r) { r.saveLogIntoFile(value != 0); });
}

void setVadThreshold(void* sr, double pThreshold) {
    onRecognizer(sr, [&](Recognizer& r) { r.setVadThreshold(pThreshold); });
}

// The lambda may capture the arguments by reference, because the helper runs it before returning.
void setBaseGrammar(void* sr, const char* grammarName) {
    onRecognizer(sr, [&](Recognizer& r) { r.setBaseGrammar(grammarName); });
}

// A 0 can mean a failed set-up, a refused handle or an exception; the return value alone does not
// tell them apart.
int32_t runRecognizerSetup(void* sr, const char* modelPath) {
    return onRecognizer(sr, 0, [&](Recognizer& r) { return asBool(r.runSetup(modelPath)); });
}

int32_t addWordIntoDictionary(void* sr, const char* pWord, const char* pPhones) {
    return onRecognizer(sr, 0, [&](Recognizer& r) { return asBool(r.addWord(pWord, pPhones)); });
}

int32_t addGrammarString(void* sr, const char* grammarName, const char* grammarString) {
    return onRecognizer(
        sr, 0, [&](Recognizer& r) { return asBool(r.addGrammarString(grammarName, grammarString)); });
}

int32_t addGrammarFile(void* sr, const char* grammarName, const char* grammarFile) {
    return onRecognizer(sr, 0,
                        [&](Recognizer& r) { return asBool(r.addGrammarFile(grammarName, grammarFile)); });
}

void setKeyword(void* sr, const char* keyword) {
    onRecognizer(sr, [&](Recognizer& r) { r.setKeyword(keyword); });
}

void setThreshold(void* sr, double pThreshold) {
    onRecognizer(sr, [&](Recognizer& r) { r.setKeywordThreshold(pThreshold); });
}

int32_t startListeningMic(void* sr) {
    return onRecognizer(sr, 0, [&](Recognizer& r) { return asBool(r.startListening()); });
}

// Notices queued during decoding are delivered before this returns, so a receiver runs before the
// caller sees the return value.
int32_t readMicBuffer(void* sr, const uint8_t* data, int32_t length) {
    return onRecognizer(sr, 0, [&](Recognizer& r) { return asBool(r.readBuffer(data, length)); });
}

// The cast makes Result a const char*; a bare nullptr would deduce std::nullptr_t, which cannot
// hold the text.
const char* getRecognitionResult(void* sr) {
    return onRecognizer(sr, static_cast<const char*>(nullptr), [&](Recognizer& r) { return r.takeResult(); });
}

int32_t changeGrammar(void* sr, const char* grammarName) {
    return onRecognizer(sr, 0, [&](Recognizer& r) { return asBool(r.changeGrammar(grammarName)); });
}

int32_t setSearchKeyword(void* sr) {
    return onRecognizer(sr, 0, [&](Recognizer& r) { return asBool(r.searchKeyword()); });
}

void setResultReciever(void* sr, SpeechRecognizerReceiver t) {
    onRecognizer(sr, [&](Recognizer& r) { r.setResultReceiver(t); });
}

void setLogMessReciever(void* sr, SpeechRecognizerReceiver t) {
    onRecognizer(sr, [&](Recognizer& r) { r.setLogReceiver(t); });
}

void setCrashReciever(void* sr, SpeechRecognizerReceiver t) {
    onRecognizer(sr, [&](Recognizer& r) { r.setCrashReceiver(t); });
}

}  // extern "C"
