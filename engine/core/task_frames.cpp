#include "engine/core/task_frames.h"

#include <new>

#include "engine/core/runtime.h"
#include "engine/core/task_scheduler.h"

namespace Engine {

namespace {

// Every frame starts with this header; the coroutine sees the memory behind it. Its size keeps the frame
// at the alignment the default operator new gives.
struct alignas(__STDCPP_DEFAULT_NEW_ALIGNMENT__) FrameHeader {
    TaskFramePool* pool;  // null: the frame came from the heap
    uint32_t sizeClass;
};

// Slots are whole multiples of a cache line: aligned blocks keep each frame on as few lines as it needs.
constexpr std::align_val_t kBlockAlignment{64};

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
    const size_t bytes = (cls + 1) * kClassBytes;
    if (static_cast<size_t>(end_ - cursor_) < bytes) {
        blocks_.reserve(blocks_.size() + 1);
        cursor_ = static_cast<char*>(::operator new(kBlockBytes, kBlockAlignment));
        end_ = cursor_ + kBlockBytes;
        blocks_.push_back(cursor_);
    }
    void* slot = cursor_;
    cursor_ += bytes;
    return slot;
}

void TaskFramePool::Give(void* slot, size_t cls) noexcept {
    auto* s = static_cast<FreeSlot*>(slot);
    s->next = free_[cls];
    free_[cls] = s;
}

void* TaskFramePool::AllocateFrame(size_t size) {
    const size_t total = size + sizeof(FrameHeader);
    Runtime* rt = Runtime::TryCurrent();
    TaskFramePool* pool = rt ? rt->tasks().framePool() : nullptr;
    FrameHeader* header;
    if (pool && total <= kClassCount * kClassBytes) {
        const size_t cls = (total - 1) / kClassBytes;
        header = static_cast<FrameHeader*>(pool->Take(cls));
        header->pool = pool;
        header->sizeClass = static_cast<uint32_t>(cls);
        ++pool->holds_;
    } else {
        header = static_cast<FrameHeader*>(::operator new(total));
        header->pool = nullptr;
        header->sizeClass = 0;
    }
    return header + 1;
}

void TaskFramePool::FreeFrame(void* frame) noexcept {
    if (!frame) return;
    FrameHeader* header = static_cast<FrameHeader*>(frame) - 1;
    TaskFramePool* pool = header->pool;
    if (!pool) {
        ::operator delete(header);
        return;
    }
    pool->Give(header, header->sizeClass);
    pool->Drop();
}

}  // namespace Engine
