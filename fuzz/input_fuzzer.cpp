// libFuzzer entry point: fuzz::readInput (see fuzz/README.md).

#include "fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dusk::fuzz::readInput(data, size);
    return 0;
}
