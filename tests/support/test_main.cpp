#include <gtest/gtest.h>

#include "engine/core/log.h"

// Tests capture what they assert on; the rest of the log would only drown the failures.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    Engine::Log::SetQuiet(true);
    return RUN_ALL_TESTS();
}
