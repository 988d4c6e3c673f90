#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "Recognizer.h"

namespace stillroom::speech {

// The live recognisers by handle. A handle is a number that is never given out twice, so a disposed or
// made-up handle finds nothing instead of memory that was freed. The caller holds mutex() around every use.
class RecognizerRegistry {
public:
    static RecognizerRegistry& instance();

    std::mutex& mutex() { return mutex_; }
    void* add(std::unique_ptr<Recognizer> recognizer);
    Recognizer* find(void* handle) const;
    std::unique_ptr<Recognizer> remove(void* handle);

private:
    std::mutex mutex_;
    std::uintptr_t last_ = 0;
    std::unordered_map<std::uintptr_t, std::unique_ptr<Recognizer>> live_;
};

}  // namespace stillroom::speech
