/*
 * Keeps the newest frame's fence in previous_: a submission inserts its own fence first, then
 * waits for the older one, removes it and takes its place.
 */
#include "engine/gpu/frame_pacer.h"

#include "engine/core/log.h"

namespace Engine {

void FramePacer::FrameSubmitted() {
    GpuFence current = fences_.insert();
    if (previous_) {
        if (fences_.wait(previous_, kWaitLimitNs) == GpuFenceWait::TimedOut)
            Log::Warning("The previous frame took more than 10 s to draw");
        fences_.remove(previous_);
    }
    previous_ = current;
}

void FramePacer::Reset() {
    if (previous_) fences_.remove(previous_);
    previous_ = nullptr;
}

}  // namespace Engine
