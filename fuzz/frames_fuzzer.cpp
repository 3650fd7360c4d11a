// libFuzzer entry point: fuzz::loadAndRun (see fuzz/README.md).

#include "fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dusk::fuzz::loadAndRun(data, size);
    return 0;
}
