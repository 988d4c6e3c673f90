#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

std::vector<float> draws(Random& random, int count) {
    std::vector<float> out;
    for (int i = 0; i < count; ++i)
        out.push_back(random.value());
    return out;
}

}  // namespace

TEST(Random, SameSeedSameDraws) {
    Random a(42);
    Random b(42);
    Random other(43);
    const std::vector<float> first = draws(a, 100);
    EXPECT_EQ(first, draws(b, 100));
    EXPECT_NE(first, draws(other, 100));
    a.reseed(42);
    EXPECT_EQ(draws(a, 100), first);
    Random defaulted;
    Random seeded(Random::kDefaultSeed);
    EXPECT_EQ(draws(defaulted, 10), draws(seeded, 10));
}

TEST(Random, DrawsArePinned) {
    // xorshift128 seeded by splitmix64; the sequence must not change between builds or machines.
    Random random(7);
    const std::uint32_t expected[] = {3453605180u, 4045523362u, 3862584604u, 2213900168u};
    for (std::uint32_t e : expected)
        EXPECT_EQ(random.nextUInt(), e);
}

TEST(Random, FloatRangesStayInsideTheirClosedBounds) {
    Random random(1);
    struct Case {
        float a, b;
    };
    for (const Case c :
         {Case{0.0f, 1.0f}, Case{-3.0f, 5.0f}, Case{5.0f, -3.0f}, Case{0.1f, 1e8f}, Case{2.0f, 2.0f}}) {
        const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        float seenLo = hi, seenHi = lo;
        for (int i = 0; i < 20000; ++i) {
            const float v = random.range(c.a, c.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            seenLo = std::min(seenLo, v);
            seenHi = std::max(seenHi, v);
        }
        // The draws spread over the whole range, not a corner of it.
        EXPECT_LE(seenLo, lo + (hi - lo) * 0.01f);
        EXPECT_GE(seenHi, hi - (hi - lo) * 0.01f);
    }
}

TEST(Random, IntegerRangeExcludesItsMaximum) {
    Random random(2);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = random.range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(random.range(4, 4), 4);
    for (int i = 0; i < 200; ++i) {
        const int v = random.range(3, 0);  // reversed: (0, 3]
        ASSERT_GT(v, 0);
        ASSERT_LE(v, 3);
    }
}

TEST(Random, SpherePoints) {
    Random random(3);
    Vec3 sum(0.0f);
    int innerHalf = 0;
    const int count = 20000;
    for (int i = 0; i < count; ++i) {
        const Vec3 on = random.onUnitSphere();
        ASSERT_NEAR(glm::length(on), 1.0f, 1e-6f);
        sum += on;
        const float inside = glm::length(random.insideUnitSphere());
        ASSERT_LE(inside, 1.0f + 1e-6f);
        if (inside < 0.5f) ++innerHalf;
    }
    // Uniform directions average out near the centre (sigma of each mean component is about 0.004).
    EXPECT_LT(glm::length(sum / static_cast<float>(count)), 0.03f);
    // Uniform in volume: an eighth of the points lie within half the radius.
    EXPECT_NEAR(innerHalf / static_cast<float>(count), 0.125f, 0.01f);
}
