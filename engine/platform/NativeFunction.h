#pragma once

#include <string>

#include "engine/platform/NativeLibrary.h"

template <class Signature>
class NativeFunction;

// One entry point of a native library, a plain function with the platform's standard calling convention.
// It is looked up by its exact name at the first get() and its address is remembered for all later calls
// (null, also remembered, when the library or the entry point is missing).
template <class R, class... A>
class NativeFunction<R(A...)> {
public:
    using Pointer = R (*)(A...);

    NativeFunction(NativeLibrary* library, std::string name) : library_(library), name_(std::move(name)) {}

    Pointer get() {
        if (!resolved_) {
            resolved_ = true;
            // A shared object's entry point comes as an object pointer; POSIX guarantees the conversion.
            if (library_) address_ = reinterpret_cast<Pointer>(library_->symbol(name_));
        }
        return address_;
    }

    const std::string& name() const { return name_; }

private:
    NativeLibrary* library_;
    std::string name_;
    Pointer address_ = nullptr;
    bool resolved_ = false;
};
