/*
 * Produces every random value from one 128-bit state. Floats, ranges and directions all draw
 * through nextUInt, so the number and order of draws are part of what a seed reproduces: adding,
 * removing or reordering a draw changes everything after it.
 */
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Advances state by reference, so successive calls give different words.
std::uint64_t splitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void Random::reseed(int seed) {
    // Going through 32 bits keeps a negative seed from sign-extending: -1 becomes 4294967295.
    std::uint64_t mix = static_cast<std::uint32_t>(seed);
    const std::uint64_t a = splitMix64(mix);
    const std::uint64_t b = splitMix64(mix);
    state_[0] = static_cast<std::uint32_t>(a);
    state_[1] = static_cast<std::uint32_t>(a >> 32);
    state_[2] = static_cast<std::uint32_t>(b);
    state_[3] = static_cast<std::uint32_t>(b >> 32);
    if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) state_[0] = 1;  // xorshift must not be all zero
}

std::uint32_t Random::nextUInt() {
    std::uint32_t t = state_[0] ^ (state_[0] << 11);
    state_[0] = state_[1];
    state_[1] = state_[2];
    state_[2] = state_[3];
    state_[3] = state_[3] ^ (state_[3] >> 19) ^ t ^ (t >> 8);
    return state_[3];
}

float Random::value() {
    // 24 bits fit a float exactly; dividing by 2^24 - 1 reaches both 0 and 1.
    return static_cast<float>(nextUInt() >> 8) / 16777215.0f;
}

float Random::range(float a, float b) {
    const float v = a + (b - a) * value();
    // Float rounding in the interpolation can step just past an end.
    return std::clamp(v, std::min(a, b), std::max(a, b));
}

int Random::range(int min, int maxExclusive) {
    // Uses no draw, and keeps span non-zero for the remainder below.
    if (min == maxExclusive) return min;
    const bool reversed = maxExclusive < min;
    // The subtraction is done in 64 bits because the full int range overflows int, while its span
    // still fits 32 unsigned bits.
    const std::uint32_t span =
        reversed ? static_cast<std::uint32_t>(static_cast<std::int64_t>(min) - maxExclusive)
                 : static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Unbiased: reject the few raw draws that would favour the low end.
    const std::uint32_t limit = static_cast<std::uint32_t>(-span) % span;
    // The high half of the product is the offset, 0 to span - 1. For span 6 the limit is 2^32 mod
    // 6 = 4, so low halves 0 to 3 are redrawn.
    std::uint64_t product = static_cast<std::uint64_t>(nextUInt()) * span;
    while (static_cast<std::uint32_t>(product) < limit) {
        product = static_cast<std::uint64_t>(nextUInt()) * span;
    }
    const auto offset = static_cast<std::int64_t>(product >> 32);
    // Reversed ranges count down: range(5, 2) has span 3 and gives 5, 4 or 3.
    return static_cast<int>(reversed ? min - offset : min + offset);
}

Vec3 Random::onUnitSphere() {
    // Uniform height and uniform angle around the vertical axis cover the sphere evenly.
    const float z = range(-1.0f, 1.0f);
    const float angle = 2.0f * std::numbers::pi_v<float> * value();
    const float radius = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return glm::normalize(Vec3(radius * std::cos(angle), radius * std::sin(angle), z));
}

Vec3 Random::insideUnitSphere() {
    // Drawn in its own statement so that the direction always precedes the radius draw.
    const Vec3 direction = onUnitSphere();
    // Volume grows with the cube of the radius, so the cube root keeps points from crowding the
    // centre.
    return direction * std::cbrt(value());
}
