#include <gtest/gtest.h>

#include <set>

#include "particles/Perlin.h"

namespace {

TEST(Perlin, ZeroAtEveryLatticePointWithTheReferencePermutation) {
    for (int x : {-300, -1, 0, 1, 17, 255, 256, 1000})
        for (int y : {-2, 0, 3, 128})
            for (int z : {-256, 0, 5, 511})
                EXPECT_EQ(Perlin::Noise(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)),
                          0.0f)
                    << x << " " << y << " " << z;
    const auto& p = Perlin::permutation();
    EXPECT_EQ(std::set<int>(p.begin(), p.begin() + 256).size(), 256u);
    EXPECT_EQ(p[0], 151);
    EXPECT_EQ(p[256], 151);  // repeated for wrap-around
    EXPECT_EQ(p[511], 180);
}

TEST(Perlin, MatchesThePublishedReferenceValues) {
    // The first is the value the reference implementation prints; the others are the reference algorithm
    // evaluated in double precision, across the lattice wrap at 256 and at negative coordinates.
    const struct {
        float x, y, z;
        double noise;
    } cases[] = {
        {3.14f, 42.0f, 7.0f, 0.13691995878400012},     {0.5f, 0.5f, 0.5f, -0.25},
        {-1.25f, 2.75f, 0.1f, -0.05776345463562014},   {255.5f, 256.25f, -0.75f, -0.41210269927978516},
        {10.3f, -7.9f, 100.6f, -0.017519404254721427},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Perlin::Noise(c.x, c.y, c.z), c.noise, 2e-6) << c.x << " " << c.y;
}

TEST(Perlin, CoordinatesBeyondTheIntegerRangeStillWrapTheLattice) {
    EXPECT_EQ(Perlin::lattice(-1.0f), 255);
    EXPECT_EQ(Perlin::lattice(256.0f), 0);
    EXPECT_EQ(Perlin::lattice(4294967296.0f + 512.0f), 0);
    EXPECT_EQ(Perlin::lattice(std::numeric_limits<float>::infinity()), 0);
}

}  // namespace
