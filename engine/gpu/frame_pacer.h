// Private to the engine: keeps at most one finished frame queued behind the one being drawn.
//
// The driver buffers every submitted command until the GPU (or the software rasteriser) has drawn it; a
// loop that never waits lets that queue, and the memory behind it, grow without bound, most of all
// headless where no swap throttles it. Each presented frame gets a fence, and presenting a frame waits
// for the fence of the frame before it, so the CPU runs at most one frame ahead. The fences come from
// the backend (GL sync objects on the desktop); another platform passes its own.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/gpu/gpu_device.h"

namespace Engine {

class FramePacer {
public:
    struct Fences {
        std::function<GpuFence()> insert;
        std::function<GpuFenceWait(GpuFence, uint64_t timeoutNs)> wait;
        std::function<void(GpuFence)> remove;
    };
    // A frame the rasteriser cannot finish in this time is stuck; going on beats hanging the game.
    static constexpr uint64_t kWaitLimitNs = 10'000'000'000ull;

    explicit FramePacer(Fences fences) : fences_(std::move(fences)) {}
    ~FramePacer() = default;

    // After a frame's commands were submitted: fences them and waits for the previous frame's fence.
    void FrameSubmitted();
    // Drops the pending fence (before the context goes).
    void Reset();
    bool pending() const { return previous_ != nullptr; }

private:
    Fences fences_;
    GpuFence previous_ = nullptr;
};

}  // namespace Engine
