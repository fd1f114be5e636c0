/*
 * Draws add up in g_current; EndFrame copies the totals to g_last, so Last never shows a
 * half-counted frame.
 */
#include "engine/gpu/frame_stats.h"

namespace Engine {

namespace {
FrameStats g_current, g_last;
}

const FrameStats& FrameStats::Last() {
    return g_last;
}

void FrameStats::CountDraw(int64_t triangleCount) {
    ++g_current.drawCalls;
    g_current.triangles += triangleCount;
}

void FrameStats::BeginFrame() {
    g_current = {};
}

void FrameStats::EndFrame() {
    g_last = g_current;
}

}  // namespace Engine
