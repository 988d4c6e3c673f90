// Every input that ever made a fuzz target fail, replayed through the target: each must now return.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "FuzzTargets.h"

namespace {

namespace fs = std::filesystem;

class Replay : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(Replay, KeptInputsNoLongerFail) {
    const fs::path folder = fs::path(STILLROOM_FUZZ_CRASHES) / GetParam().name;
    std::vector<fs::path> inputs;
    // A target without a folder of kept inputs leaves the list empty and passes;
    // directory_iterator would throw on the missing path.
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file()) inputs.push_back(entry.path());
    // directory_iterator gives no fixed order, so sorting makes each run replay the inputs in the
    // same sequence.
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.string());
        std::ifstream in(input, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        // EXPECT rather than ASSERT, so one failing input does not stop the rest from running; the
        // trace above names the file in the failure message.
        EXPECT_EQ(GetParam().run(bytes.data(), bytes.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, Replay, ::testing::ValuesIn(fuzzTargets()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
