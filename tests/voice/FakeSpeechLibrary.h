#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/NativeLibrary.h"

// An in-process stand-in for the library "SpeechRecognizer" that records every call with its arguments
// (the handle apart), answers as configured and keeps the PCM it is fed.
struct FakeSpeechLibrary {
    std::vector<std::string> calls;
    std::set<void*> handles;          // every handle a call other than makeSR carried
    std::vector<std::uint8_t> bytes;  // the PCM fed, as handed over

    std::deque<const char*> results;             // what getRecognitionResult returns, in turn; then null
    std::set<std::string> refused;               // calls (with arguments) that return false
    std::set<std::string> missing;               // entry points the library lacks
    std::map<std::string, std::string> reasons;  // what a refused call tells the crash receiver
    void (*crashReceiver)(const char*) = nullptr;
    std::uintptr_t lastHandle = 0x5000;

    // Set by the constructor and cleared by the destructor. Keep one object alive at a time, and
    // make no call through the library after it is gone, since the functions use this pointer
    // unchecked.
    static inline FakeSpeechLibrary* current = nullptr;

    FakeSpeechLibrary() { current = this; }
    ~FakeSpeechLibrary() { current = nullptr; }

    // The PCM fed, as samples (little-endian pairs).
    std::vector<std::int16_t> samples() const {
        std::vector<std::int16_t> out;
        // Bytes 0x34 0x12 give 0x1234, and 0xFF 0xFF gives -1. A last byte without a partner is
        // left out, so five bytes give two samples.
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
            out.push_back(static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8)));
        return out;
    }

    // The recorded calls from the first one named `from` on.
    std::vector<std::string> since(const std::string& from) const {
        // Compares only the start of each text, so a name matches whatever its arguments are, but
        // also matches longer names that begin with it. With no match the result is empty.
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (calls[i].rfind(from, 0) == 0)
                return {calls.begin() + static_cast<std::ptrdiff_t>(i), calls.end()};
        return {};
    }

    std::unique_ptr<NativeLibrary> library() {
        using I = std::int32_t;
        std::map<std::string, void*> entries = {
            {"makeSR", address(+[]() -> void* {
                 current->calls.push_back("makeSR");
                 return reinterpret_cast<void*>(++current->lastHandle);
             })},
            {"printLog", address(+[](void* sr, I v) { record(sr, "printLog " + std::to_string(v)); })},
            {"saveLogIntoFile",
             address(+[](void* sr, I v) { record(sr, "saveLogIntoFile " + std::to_string(v)); })},
            {"setVadThreshold",
             address(+[](void* sr, double v) { record(sr, "setVadThreshold " + number(v)); })},
            {"setThreshold", address(+[](void* sr, double v) { record(sr, "setThreshold " + number(v)); })},
            {"setBaseGrammar",
             address(+[](void* sr, const char* t) { record(sr, std::string("setBaseGrammar ") + t); })},
            {"setKeyword",
             address(+[](void* sr, const char* t) { record(sr, std::string("setKeyword ") + t); })},
            {"runRecognizerSetup", address(+[](void* sr, const char* t) {
                 return record(sr, std::string("runRecognizerSetup ") + t);
             })},
            {"changeGrammar",
             address(+[](void* sr, const char* t) { return record(sr, std::string("changeGrammar ") + t); })},
            {"addWordIntoDictionary", address(+[](void* sr, const char* w, const char* p) {
                 return record(sr, std::string("addWordIntoDictionary ") + w + " | " + p);
             })},
            {"addGrammarString", address(+[](void* sr, const char* n, const char* t) {
                 return record(sr, std::string("addGrammarString ") + n + " | " + t);
             })},
            {"startListeningMic", address(+[](void* sr) { return record(sr, "startListeningMic"); })},
            {"setSearchKeyword", address(+[](void* sr) { return record(sr, "setSearchKeyword"); })},
            {"readMicBuffer", address(+[](void* sr, const std::uint8_t* data, I length) {
                 const I ok = record(sr, "readMicBuffer " + std::to_string(length));
                 if (ok) current->bytes.insert(current->bytes.end(), data, data + length);
                 return ok;
             })},
            {"getRecognitionResult", address(+[](void* sr) -> const char* {
                 record(sr, "getRecognitionResult");
                 if (current->results.empty()) return nullptr;
                 const char* text = current->results.front();
                 current->results.pop_front();
                 return text;
             })},
            {"setCrashReciever",
             address(+[](void*, void (*receiver)(const char*)) { current->crashReceiver = receiver; })},
            {"disposeSR", address(+[](void* sr) {
                 record(sr, "disposeSR " + std::to_string(reinterpret_cast<std::uintptr_t>(sr)));
             })},
        };
        for (const auto& name : missing)
            entries.erase(name);
        return NativeLibrary::fromTable("SpeechRecognizer", std::move(entries));
    }

private:
    template <class F>
    static void* address(F* function) {
        return reinterpret_cast<void*>(function);
    }
    static std::int32_t record(void* sr, const std::string& call) {
        current->handles.insert(sr);
        current->calls.push_back(call);
        if (!current->refused.contains(call)) return 1;
        if (auto reason = current->reasons.find(call);
            reason != current->reasons.end() && current->crashReceiver)
            current->crashReceiver(reason->second.c_str());
        return 0;
    }
    static std::string number(double value) {
        std::ostringstream out;
        out.precision(17);
        out << value;
        return out.str();
    }
};
