// What the last drawn frame cost: draw calls and triangles of every pass (scene meshes, particles, UI).
//
//     const FrameStats& f = FrameStats::Last();   // f.drawCalls, f.triangles
//
// Counted by the GPU backend at each draw, between the render system's start and end of RenderFrame (a
// screenshot's extra frame counts as a frame); zero until a frame is drawn. Budgets are checked against it (tests, the autoplay).
#pragma once

#include <cstdint>

namespace Engine {

struct FrameStats {
    int drawCalls = 0;
    int64_t triangles = 0;

    static const FrameStats& Last();
    // ---- for the passes that draw ----
    static void CountDraw(int64_t triangleCount);
    static void BeginFrame();
    static void EndFrame();
};

}  // namespace Engine
