#pragma once

#include <array>
#include <cstdint>

// Improved gradient noise in three dimensions (Perlin's 2002 reference): the reference permutation of
// 256 entries repeated for wrap-around, the lattice cell from the floor of each coordinate modulo 256, the
// fade curve 6t⁵ − 15t⁴ + 10t³, twelve edge gradients chosen by the low four bits of the hash, and the
// trilinear blend of the eight corners, not rescaled. It is 0 at every lattice point.
class Perlin {
public:
    static float Noise(float x, float y, float z);

    // The permutation twice over, so that p[i + 1] needs no wrap.
    static const std::array<std::uint8_t, 512>& permutation();
    // The fade curve and the gradient of the reference, for code that evaluates the noise in steps of
    // its own and must give the same values.
    static float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }
    static float lerp(float t, float a, float b) { return a + t * (b - a); }
    // The lattice index (0 to 255) of a coordinate's floor; 0 for a coordinate that is not finite.
    static int lattice(float floorValue);
    static float grad(int hash, float x, float y, float z) {
        const int h = hash & 15;
        const float u = h < 8 ? x : y;
        const float v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
        return ((h & 1) == 0 ? u : -u) + ((h & 2) == 0 ? v : -v);
    }
};
