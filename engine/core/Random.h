#pragma once

#include <cstdint>

#include "engine/math/MathTypes.h"

// The run's random generator. Its own xorshift128 generator, seeded through splitmix64, and its own
// mappings to floats, ranges and directions, so a seed gives the same draws on every machine and
// standard library. A default-constructed generator uses kDefaultSeed.
class Random {
public:
    static constexpr int kDefaultSeed = 0;

    explicit Random(int seed = kDefaultSeed) { reseed(seed); }

    // Restarts the sequence: the same seed always gives the same draws.
    void reseed(int seed);

    // The next raw 32-bit draw.
    std::uint32_t nextUInt();

    // Uniform in [0, 1], both ends included (a grid of 2^24 + 1 evenly spaced values).
    float value();

    // Uniform between a and b, both included; a may be greater than b.
    float range(float a, float b);

    // Uniform integer in [min, maxExclusive); min when the range is empty. With maxExclusive < min the
    // value lies in (maxExclusive, min].
    int range(int min, int maxExclusive);

    // A uniformly distributed point on the surface of the unit sphere (a random direction).
    Vec3 onUnitSphere();

    // A uniformly distributed point inside the unit sphere (length at most 1).
    Vec3 insideUnitSphere();

private:
    std::uint32_t state_[4] = {};
};
