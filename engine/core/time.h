// The game clock. Constant within a frame; advanced by the frame loop's first phase.
//
// `time` and `deltaTime` are scaled by `timeScale`; the unscaled values are not. A very long frame (a
// load, a debugger stop) advances the scaled clock by at most `maximumDeltaTime`.
#pragma once

#include <cstdint>

namespace Engine {

class Time {
public:
    static float time() { return s_.time; }
    static float deltaTime() { return s_.deltaTime; }
    static float unscaledTime() { return s_.unscaledTime; }
    static float unscaledDeltaTime() { return s_.unscaledDeltaTime; }
    static float timeScale() { return s_.timeScale; }
    static void SetTimeScale(float scale) { s_.timeScale = scale < 0.0f ? 0.0f : scale; }
    static int64_t frameCount() { return s_.frameCount; }
    static float fixedDeltaTime() { return s_.fixedDeltaTime; }
    static void SetFixedDeltaTime(float dt) { s_.fixedDeltaTime = dt > 0.0f ? dt : s_.fixedDeltaTime; }
    static float maximumDeltaTime() { return s_.maximumDeltaTime; }
    // Seconds of wall-clock time since the runtime started.
    static double realtimeSinceStartup();

private:
    friend class Runtime;
    struct State {
        float time = 0.0f;
        float deltaTime = 0.0f;
        float unscaledTime = 0.0f;
        float unscaledDeltaTime = 0.0f;
        float timeScale = 1.0f;
        float fixedDeltaTime = 0.02f;
        float maximumDeltaTime = 1.0f / 3.0f;
        int64_t frameCount = 0;
    };
    static void Advance(float unscaledDelta);
    static void Reset();
    static State s_;
};

}  // namespace Engine
