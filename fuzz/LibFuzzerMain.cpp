// The libFuzzer entry of one target: BOPPER_FUZZ_TARGET names its function (see FuzzTargets.h).
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return BOPPER_FUZZ_TARGET(data, size);
}
