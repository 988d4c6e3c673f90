#pragma once

#include <cstdint>

// The per-frame moments a scene visits in lists. A component whose class does not override a moment
// is dropped from that moment's list the first time it is visited.
enum class Moment : std::uint8_t { FixedUpdate, Update, LateUpdate, BeforeRender, AfterRender, Count };

constexpr std::uint32_t momentBit(Moment m) {
    return 1u << static_cast<unsigned>(m);
}
constexpr int kMomentCount = static_cast<int>(Moment::Count);

inline const char* momentName(Moment m) {
    switch (m) {
        case Moment::FixedUpdate:
            return "fixedUpdate";
        case Moment::Update:
            return "update";
        case Moment::LateUpdate:
            return "lateUpdate";
        case Moment::BeforeRender:
            return "beforeRender";
        case Moment::AfterRender:
            return "afterRender";
        case Moment::Count:
            break;
    }
    return "moment";
}
