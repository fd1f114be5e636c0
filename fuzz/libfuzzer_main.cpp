// One libFuzzer program per target: WORBEL_FUZZ_TARGET names the entry point this program drives.
#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"
#include "fuzz/targets.h"

namespace {
const WorbelFuzz::Target* gTarget = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gTarget = WorbelFuzz::FindTarget(WORBEL_FUZZ_TARGET);
    if (!gTarget) {
        std::fprintf(stderr, "no fuzz target named %s\n", WORBEL_FUZZ_TARGET);
        std::abort();
    }
    // Millions of inputs each report their fault: the log would cost more than the loading.
    Engine::Log::SetQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return gTarget->run(data, size);
}
