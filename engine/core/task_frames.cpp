#include "engine/core/task_frames.h"

#include <new>

#include "engine/core/runtime.h"
#include "engine/core/task_scheduler.h"

namespace Engine {

namespace {

// Blocks are aligned to their size, so a slot finds its block, and the block's first line says whose it
// is and which class its slots are: frames carry no header of their own.
constexpr std::align_val_t kBlockAlignment{TaskFramePool::kBlockBytes};

struct BlockHeader {
    TaskFramePool* pool;
};

BlockHeader* BlockOf(void* slot) {
    return reinterpret_cast<BlockHeader*>(reinterpret_cast<uintptr_t>(slot) &
                                          ~(uintptr_t{TaskFramePool::kBlockBytes} - 1));
}

size_t ClassOf(size_t size) {
    return (size - 1) / TaskFramePool::kLineBytes;
}

// Frames made while no runtime is current (a task built before the runtime, a test helper). It is never
// released: frames may be freed from it at any time.
TaskFramePool* ProcessPool() {
    static TaskFramePool* const pool = TaskFramePool::Create();
    return pool;
}

}  // namespace

TaskFramePool* TaskFramePool::Create() {
    return new TaskFramePool();
}

TaskFramePool::~TaskFramePool() {
    for (void* block : blocks_) ::operator delete(block, kBlockAlignment);
}

void TaskFramePool::Release() {
    Drop();
}

void TaskFramePool::Drop() noexcept {
    if (--holds_ == 0) delete this;
}

void* TaskFramePool::Take(size_t cls) {
    if (FreeSlot* slot = free_[cls]) {
        free_[cls] = slot->next;
        return slot;
    }
    const size_t bytes = (cls + 1) * kLineBytes;
    if (static_cast<size_t>(end_[cls] - cursor_[cls]) < bytes) {
        blocks_.reserve(blocks_.size() + 1);
        char* block = static_cast<char*>(::operator new(kBlockBytes, kBlockAlignment));
        blocks_.push_back(block);
        reinterpret_cast<BlockHeader*>(block)->pool = this;
        cursor_[cls] = block + kLineBytes;  // after the header's line
        end_[cls] = block + kBlockBytes;
    }
    void* slot = cursor_[cls];
    cursor_[cls] += bytes;
    return slot;
}

void TaskFramePool::Give(void* slot, size_t cls) noexcept {
    auto* s = static_cast<FreeSlot*>(slot);
    s->next = free_[cls];
    free_[cls] = s;
}

void* TaskFramePool::AllocateFrame(size_t size) {
    if (size == 0 || size > kClassCount * kLineBytes) return ::operator new(size);
    Runtime* rt = Runtime::TryCurrent();
    TaskFramePool* pool = rt ? rt->tasks().framePool() : ProcessPool();
    void* slot = pool->Take(ClassOf(size));
    ++pool->holds_;
    return slot;
}

void TaskFramePool::FreeFrame(void* frame, size_t size) noexcept {
    if (!frame) return;
    if (size == 0 || size > kClassCount * kLineBytes) {
        ::operator delete(frame);
        return;
    }
    TaskFramePool* pool = BlockOf(frame)->pool;
    pool->Give(frame, ClassOf(size));
    pool->Drop();
}

}  // namespace Engine
