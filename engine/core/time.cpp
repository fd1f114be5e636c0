/*
 * Advances the scaled and unscaled game clocks together, and measures wall-clock time from a start
 * point that Reset renews.
 */
#include "engine/core/time.h"

#include <algorithm>
#include <chrono>

namespace Engine {

Time::State Time::s_;
static std::chrono::steady_clock::time_point g_start = std::chrono::steady_clock::now();

double Time::realtimeSinceStartup() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
}

void Time::Advance(float unscaledDelta) {
    unscaledDelta = std::max(0.0f, unscaledDelta);
    s_.unscaledDeltaTime = unscaledDelta;
    s_.unscaledTime += unscaledDelta;
    // The cap applies before the scale: at scale 0.5, a 2 second frame adds 1/3 * 0.5, about
    // 0.167.
    s_.deltaTime = std::min(unscaledDelta, s_.maximumDeltaTime) * s_.timeScale;
    s_.time += s_.deltaTime;
    ++s_.frameCount;
}

void Time::Reset() {
    s_ = State{};
    g_start = std::chrono::steady_clock::now();
}

}  // namespace Engine
