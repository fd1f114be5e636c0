// Where the coroutine frames of frame tasks live.
//
// A task's frame is allocated when its coroutine is called, before any scheduler sees it. Left to the
// general heap, frames land between the objects and components created around them, and the task pass,
// which resumes thousands of them a frame, pays a cache miss at the first instruction of each resume.
// `TaskFramePool` hands out frames from large aligned blocks in size classes of whole cache lines instead,
// so the frames of a scene's tasks sit next to one another, and a small frame takes one line. The current
// runtime's scheduler owns a pool; with no runtime current, frames come from a process-wide one. A block
// records its pool, so a frame can be freed anywhere, also after the pool's owner is gone: a pool lives
// until its last frame is freed. Frames larger than the biggest class come from the heap. Frames are
// allocated and freed on the main thread only, like everything else about tasks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

class TaskFramePool {
public:
    // A new pool, held once by its creator; `Release` drops that hold.
    static TaskFramePool* Create();
    void Release();

    static constexpr size_t kLineBytes = 64;
    static constexpr size_t kClassCount = 16;  // slots of 1 to 16 lines
    static constexpr size_t kBlockBytes = 64 * 1024;

    size_t liveFrames() const { return holds_ - 1; }
    size_t blockCount() const { return blocks_.size(); }

    // The entry points of `Task::promise_type::operator new / delete`; `size` is the frame's size.
    static void* AllocateFrame(size_t size);
    static void FreeFrame(void* frame, size_t size) noexcept;

private:
    struct FreeSlot {
        FreeSlot* next;
    };
    TaskFramePool() = default;
    ~TaskFramePool();
    void* Take(size_t cls);
    void Give(void* slot, size_t cls) noexcept;
    void Drop() noexcept;

    FreeSlot* free_[kClassCount] = {};
    std::vector<void*> blocks_;
    char* cursor_[kClassCount] = {};  // the unused rest of each class's newest block
    char* end_[kClassCount] = {};
    size_t holds_ = 1;  // the creator's, plus one per live frame
};

}  // namespace Engine
