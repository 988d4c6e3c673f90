#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/assets/Codec.h"
#include "engine/assets/FieldWatch.h"

namespace watch_detail {

// Whether a field type is compared raw: it has == (lists when their elements have it).
template <class T>
struct Raw : std::bool_constant<std::equality_comparable<T>> {};
template <class T>
struct Raw<std::vector<T>> : Raw<T> {};
template <class T>
struct Raw<std::vector<Ref<T>>> : std::false_type {};

// Floats compare by their bits, so a change shows exactly when the written number changes (-0 and 0
// are two values, a NaN stays the same NaN).
inline bool same(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
inline bool same(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}
template <glm::length_t N>
bool same(const glm::vec<N, float, glm::defaultp>& a, const glm::vec<N, float, glm::defaultp>& b) {
    for (glm::length_t i = 0; i < N; ++i)
        if (!same(a[i], b[i])) return false;
    return true;
}
inline bool same(const Quat& a, const Quat& b) {
    return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z) && same(a.w, b.w);
}
template <class T>
bool same(const std::vector<T>& a, const std::vector<T>& b);
template <class T>
bool same(const T& a, const T& b) {
    return a == b;
}
template <class T>
bool same(const std::vector<T>& a, const std::vector<T>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!same(static_cast<const T&>(a[i]), static_cast<const T&>(b[i]))) return false;
    return true;
}
inline bool same(const std::vector<bool>& a, const std::vector<bool>& b) {
    return a == b;
}

// The held copy of a raw value.
template <class V>
struct Copy {
    V held{};
    bool same(const V& now) const { return watch_detail::same(held, now); }
    void take(const V& now) { held = now; }  // an assignment keeps the text's or list's storage where it fits
};

// A reference is held with its target's address: a held Ref alone would read empty too once the target
// is destroyed, and the change would go unseen.
template <class T>
struct Copy<Ref<T>> {
    Ref<T> held;
    const T* target = nullptr;
    bool same(const Ref<T>& now) const { return now.get() == target && (!target || held); }
    void take(const Ref<T>& now) {
        held = now;
        target = now.get();
    }
};

}  // namespace watch_detail

// The watch of a field of type V read by read(const void* obj), which returns the value or a reference
// to it. Raw types are held as a copy of V; others as their JSON form.
template <class V, class Read>
class ValueWatch final : public FieldWatch {
public:
    explicit ValueWatch(Read read) : read_(std::move(read)) {}

    bool refresh(const void* obj, WriteContext& ctx) override {
        if constexpr (watch_detail::Raw<V>::value) {
            decltype(auto) now = read_(obj);
            if (taken_ && held_.same(now)) return false;
            held_.take(now);
        } else {
            Json now = Json(Codec<V>::write(read_(obj), ctx));
            if (taken_ && now == held_) return false;
            held_ = std::move(now);
        }
        taken_ = true;
        return true;
    }

    Json json(WriteContext& ctx) const override {
        if (!taken_) return Json();
        if constexpr (watch_detail::Raw<V>::value)
            return Json(Codec<V>::write(held_.held, ctx));
        else
            return held_;
    }

private:
    Read read_;
    std::conditional_t<watch_detail::Raw<V>::value, watch_detail::Copy<V>, Json> held_{};
    bool taken_ = false;
};

template <class V, class Read>
std::unique_ptr<FieldWatch> makeValueWatch(Read read) {
    return std::make_unique<ValueWatch<V, Read>>(std::move(read));
}
