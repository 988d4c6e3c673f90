/*
 * Checks how static methods are found by name and called through the type registry. The first test
 * resolves "Class::method" strings in an AssetWorld and watches Spawner's static members for the
 * effect of each call. The second needs no world: it asks methodArgFits directly which argument
 * values fit which declared type.
 */
#include <gtest/gtest.h>

#include "TestTypes.h"

namespace {

TEST(StaticMethods, AreFoundByClassAndNameAndCalledWithAFittingArgument) {
    AssetWorld w;
    const StaticMethodInfo* reset = w.registry.findStaticMethod("Spawner::resetShared");
    const StaticMethodInfo* scale = w.registry.findStaticMethod("Spawner::scaleShared");
    ASSERT_NE(reset, nullptr);
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(reset->argType, "");
    EXPECT_EQ(scale->argType, "float");

    // Static members outlive a single test, so the count is compared with its value just before
    // the call.
    const int resets = Spawner::resets;
    EXPECT_TRUE(reset->call({}));
    EXPECT_EQ(Spawner::resets, resets + 1);
    EXPECT_EQ(Spawner::shared, 0.0f);

    // 2 * 1.5 * 2 = 6, so the two refused calls must leave the value untouched.
    Spawner::shared = 2.0f;
    EXPECT_TRUE(scale->call(1.5f));
    EXPECT_TRUE(scale->call(2));  // a whole number serves a float
    EXPECT_FALSE(scale->call(std::string("twice")));
    EXPECT_FALSE(scale->call({}));
    EXPECT_EQ(Spawner::shared, 6.0f);

    for (const char* unknown : {"Spawner::shared", "resetShared", "Recorder::resetShared", "Spawner::"})
        EXPECT_EQ(w.registry.findStaticMethod(unknown), nullptr) << unknown;
}

TEST(StaticMethods, ArgumentsFitByType) {
    // Conversion goes one way: an int serves a float, but a float does not serve an int, and bools
    // and numbers never stand in for each other.
    const struct {
        const char* type;
        MethodArg arg;
        bool fits;
    } cases[] = {
        {"", {}, true},         {"", 1, false},
        {"bool", true, true},   {"bool", 1, false},
        {"int", 3, true},       {"int", 3.5f, false},
        {"float", 3.5f, true},  {"float", 3, true},
        {"float", true, false}, {"string", {std::string("om")}, true},
        {"string", {}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(methodArgFits(c.type, c.arg), c.fits) << c.type << " " << c.arg.index();
}

}  // namespace
