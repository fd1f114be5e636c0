// Private to the engine: keeps at most one finished frame queued behind the one being drawn.
//
// The driver buffers every submitted command until the GPU (or the software rasteriser) has drawn it; a
// loop that never waits lets that queue, and the memory behind it, grow without bound, most of all
// headless where no swap throttles it. Each presented frame gets a fence, and presenting a frame waits
// for the fence of the frame before it, so the CPU runs at most one frame ahead.
#pragma once

namespace Engine {

class FramePacer {
public:
    // After a frame's commands were submitted: fences them and waits for the previous frame's fence.
    static void FrameSubmitted();
    // Drops the pending fence (before the context goes).
    static void Reset();
};

}  // namespace Engine
