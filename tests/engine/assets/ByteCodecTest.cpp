/*
 * Feeds JSON texts to the unsigned 8-bit codec and checks either the value read or the error
 * raised, then writes one value back to JSON.
 */
#include <gtest/gtest.h>

#include "engine/assets/Codec.h"
#include "engine/assets/EngineAssets.h"
#include "engine/core/World.h"

namespace {

// An unsigned 8-bit field takes the whole numbers 0 to 255 and refuses the rest, naming the field.
TEST(ByteCodec, WholeNumbersFrom0To255) {
    World world;
    TypeRegistry& registry = installAssets(world, STILLROOM_TEST_DATA "/assets");
    const struct {
        const char* json;
        int value;  // -1: refused
    } cases[] = {{"0", 0},   {"3", 3},    {"255", 255},  {"7.0", 7},   {"256", -1},
                 {"-1", -1}, {"1.5", -1}, {"\"3\"", -1}, {"true", -1}, {"1e300", -1}};
    for (const auto& c : cases) {
        ReadContext ctx(registry, "scenes/x.json", nullptr, nullptr);
        auto scope = ctx.key("microphoneIndex");
        // No case expects 42, so a read that left v untouched would show.
        std::uint8_t v = 42;
        try {
            Codec<std::uint8_t>::read(Json::parse(c.json), v, ctx);
            // This also catches a bad value that was let through: v cannot equal -1, so a case
            // meant to be refused fails here.
            EXPECT_EQ(v, c.value) << c.json;
        } catch (const LoadError& e) {
            EXPECT_EQ(c.value, -1) << c.json << ": " << e.what();
            // Given position 0, rfind can match only at the start, so this checks how the message
            // begins and leaves open what follows "got".
            EXPECT_EQ(
                std::string(e.what()).rfind("scenes/x.json: microphoneIndex: expected a whole number from "
                                            "0 to 255, got ",
                                            0),
                0u)
                << e.what();
        }
    }
    WriteContext out{registry, nullptr};
    EXPECT_EQ(Codec<std::uint8_t>::write(200, out), Json(200));
}

}  // namespace
