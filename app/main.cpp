// worbel-colors: the game's entry point.
#include <cstdio>

#include "engine/core/runtime.h"

int main() {
    Engine::Runtime runtime;
    runtime.StepFrames(3, 1.0f / 30.0f);
    std::puts("worbel-colors: engine ran 3 headless frames");
    return 0;
}
