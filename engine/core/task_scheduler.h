// The frame-task scheduler behind Component::StartTask (the rules are in task.h).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/task.h"

namespace Engine {

class Component;

class TaskScheduler {
public:
    TaskScheduler();
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // Runs the first step at once. Returns an empty handle when the host's object is inactive.
    TaskHandle Start(Component* host, Task task);
    void Stop(TaskHandle handle);
    bool IsRunning(TaskHandle handle) const;
    size_t RunningCount() const { return running_; }

    void RunAfterUpdatePass();  // next frame, seconds, conditions, other tasks
    void RunEndOfFramePass();
    void StopAll();

    // The host of the task being stepped right now, if any.
    Component* CurrentHost() const;

    // Where new task frames of this runtime are allocated.
    TaskFramePool* framePool() const { return framePool_; }

private:
    // What the pass reads for every task, packed into a quarter line; the rest sits beside it in `Host`.
    struct Record {
        Task::Handle coroutine;
        uint32_t generation = 1;
        WaitKind kind = WaitKind::None;  // the wait of the last yield
        bool alive = false;
        // Below the running step on the stack: its step started the one that runs (that one is `current_`).
        bool stepping = false;
        bool stopRequested = false;
    };
    struct Host {
        Component* host = nullptr;
        Ref<Component> hostRef;
        WaitRequest wait;  // the last yield's, for the waits that need more than their kind
        float waitStart = 0.0f;
    };
    void Step(uint32_t index);
    void EndStep(uint32_t index);
    void Failed(uint32_t index);  // logs the error that ended a task's step and ends it
    void Finish(uint32_t index);
    void Place(uint32_t index);
    void PlaceWait(uint32_t index, WaitKind kind);  // what a timer or condition needs besides its kind
    bool IsDue(uint32_t index) const;
    bool IsDueChecked(uint32_t index);  // IsDue, ending the task when its condition throws
    // The task's frame is running: the current step's, or one that started it.
    bool IsStepping(uint32_t index) const { return index == current_ || records_[index].stepping; }
    bool Valid(TaskHandle h) const {
        return h.index != 0 && h.index < records_.size() && records_[h.index].generation == h.generation &&
               records_[h.index].alive;
    }

    std::vector<Record> records_ = std::vector<Record>(1);
    std::vector<Host> hosts_ = std::vector<Host>(1);  // by the same index
    std::vector<uint32_t> free_;
    std::vector<TaskHandle> afterUpdate_, endOfFrame_, scratch_;
    // A task yields into `afterUpdate_` once per step, so the list is in the order of the yields: the
    // entries from `placedFrom_` on were placed in frame `placedFrame_`, the ones before in earlier frames.
    // The pass resumes only the earlier ones, without a frame number per task.
    int64_t placedFrame_ = INT64_MIN;
    size_t placedFrom_ = 0;
    TaskFramePool* framePool_;
    uint32_t current_ = 0;  // the record being stepped (0: none); nested steps save and restore it
    size_t running_ = 0;
};

}  // namespace Engine
