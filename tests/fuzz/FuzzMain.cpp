// The libFuzzer entry of one target, chosen when the program is built (STILLROOM_FUZZ_TARGET).
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return STILLROOM_FUZZ_TARGET(data, size);
}
