#include "engine/core/task_scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace Engine {

namespace {

// What the task being stepped handed over as it suspended (task.h); taken at once by the step that ran it.
WaitRequest handedWait;
std::exception_ptr handedError;

}  // namespace

void HandOverWait(const WaitRequest& request) {
    handedWait = request;
}

void HandOverError(std::exception_ptr error) {
    handedError = std::move(error);
}

bool TaskHandle::IsRunning() const {
    Runtime* rt = Runtime::TryCurrent();
    return rt && rt->tasks().IsRunning(*this);
}

// Starts the child within the parent's step, while CurrentHost still gives the parent's host. If
// the child ends in its first step, or Start refuses it, the handle is not running and the parent
// goes on without suspending.
bool Task::ChildAwaiter::await_ready() {
    Runtime& rt = Runtime::Current();
    Component* host = rt.tasks().CurrentHost();
    if (!host) ThrowMissing("A task can only be awaited from inside another task");
    started = rt.tasks().Start(host, std::move(child));
    return !rt.tasks().IsRunning(started);
}

void Task::ChildAwaiter::await_suspend(Handle parent) {
    parent.promise().WaitFor({WaitKind::Task, 0.0f, started, nullptr});
}

TaskScheduler::TaskScheduler() : framePool_(TaskFramePool::Create()) {}

TaskScheduler::~TaskScheduler() {
    StopAll();
    framePool_->Release();  // frames of tasks never started stay valid until they are destroyed
}

void TaskScheduler::Place(uint32_t index) {
    Record& r = records_[index];
    const WaitKind kind = r.coroutine.promise().wait;
    r.kind = kind;
    const TaskHandle h{index, r.generation};
    if (kind == WaitKind::EndOfFrame) {
        endOfFrame_.push_back(h);
        return;
    }
    if (kind != WaitKind::NextFrame && kind != WaitKind::None) PlaceWait(index, kind);
    const int64_t frame = Time::frameCount();
    if (frame != placedFrame_) {
        placedFrame_ = frame;
        placedFrom_ = afterUpdate_.size();
    }
    afterUpdate_.push_back(h);
}

void TaskScheduler::PlaceWait(uint32_t index, WaitKind kind) {
    Host& host = hosts_[index];
    host.wait = handedWait;
    if (kind == WaitKind::Seconds)
        host.waitStart = Time::time();
    else if (kind == WaitKind::SecondsRealtime)
        host.waitStart = Time::unscaledTime();
}

void TaskScheduler::Step(uint32_t index) {
    const uint32_t outer = current_;
    if (outer) records_[outer].stepping = true;  // below this step on the stack
    current_ = index;
    Task::Handle coroutine = records_[index].coroutine;
    coroutine.resume();
    current_ = outer;
    if (outer) records_[outer].stepping = false;
    const Record& r = records_[index];  // the table may have grown during the step
    if (coroutine.done() || r.stopRequested)
        EndStep(index);
    else
        Place(index);
}

// A step that failed (the frame is at its end then too), ran to its end, or whose task was stopped during
// it (a host destroyed during the step stops its tasks that way).
void TaskScheduler::EndStep(uint32_t index) {
    if (handedError)
        Failed(index);
    else
        Finish(index);
}

Component* TaskScheduler::CurrentHost() const {
    return current_ ? hosts_[current_].host : nullptr;
}

TaskHandle TaskScheduler::Start(Component* host, Task task) {
    if (!task.IsValid()) return {};
    GameObject* go = host->gameObject();
    if (!go || !go->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" +
                   (go ? go->name() : host->name()) + "' is inactive!");
        return {};
    }
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
        hosts_.emplace_back();
    }
    Record& r = records_[index];
    r.coroutine = task.Release();
    hosts_[index].host = host;
    hosts_[index].hostRef = Ref<Component>(host);
    r.alive = true;
    r.stepping = false;
    r.stopRequested = false;
    ++running_;
    TaskHandle handle{index, r.generation};
    // Registered before the first step, because a task that ends in that step is erased from this
    // list by Finish; the returned handle is then already stale.
    host->tasks_.push_back(handle);
    Step(index);
    return handle;
}

bool TaskScheduler::IsRunning(TaskHandle h) const {
    return Valid(h);
}

void TaskScheduler::Stop(TaskHandle h) {
    if (!Valid(h)) return;
    if (IsStepping(h.index)) {
        records_[h.index].stopRequested = true;
        return;
    }
    Finish(h.index);
}

void TaskScheduler::Finish(uint32_t index) {
    Record& r = records_[index];
    if (!r.alive) return;
    // Kept in a local, as the slot is handed back before the frame is destroyed and a destructor
    // that starts a task may reuse it.
    Task::Handle coroutine = r.coroutine;
    TaskHandle handle{index, r.generation};
    if (Component* host = hosts_[index].hostRef.Get()) std::erase(host->tasks_, handle);
    r.alive = false;
    r.coroutine = {};
    hosts_[index].host = nullptr;
    hosts_[index].hostRef.Reset();
    // Makes old handles stale: after the task with handle {3, 1} ends, slot 3 holds generation 2
    // and Valid rejects {3, 1}.
    ++r.generation;
    free_.push_back(index);
    --running_;
    // Destroying the frame runs the task's local destructors; they may start or stop other tasks.
    if (coroutine) coroutine.destroy();
}

void TaskScheduler::Failed(uint32_t index) {
    std::exception_ptr error = std::exchange(handedError, nullptr);
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        const Ref<Component>& host = hosts_[index].hostRef;
        Log::Error("Frame task on " + (host ? host->ToString() : std::string("a destroyed host")) +
                   " failed: " + e.what());
    } catch (...) {
        Log::Error("Frame task failed with an unknown error");
    }
    Finish(index);
}

bool TaskScheduler::IsDue(uint32_t index) const {
    const WaitRequest& w = hosts_[index].wait;
    switch (records_[index].kind) {
        case WaitKind::None:
        case WaitKind::NextFrame:
        case WaitKind::EndOfFrame:
            return true;
        case WaitKind::Seconds:
            return Time::time() - hosts_[index].waitStart >= w.seconds - 1e-5f;
        case WaitKind::SecondsRealtime:
            return Time::unscaledTime() - hosts_[index].waitStart >= w.seconds - 1e-5f;
        case WaitKind::Until:
            return !w.condition || !*w.condition || (*w.condition)();
        case WaitKind::While:
            return !w.condition || !*w.condition || !(*w.condition)();
        case WaitKind::Task:
            return !IsRunning(w.task);
    }
    return true;
}

bool TaskScheduler::IsDueChecked(uint32_t index) {
    try {
        return IsDue(index);
    } catch (const std::exception& e) {
        Log::Error("Frame task wait condition failed: " + std::string(e.what()));
        Finish(index);
        return false;
    }
}

void TaskScheduler::RunAfterUpdatePass() {
    scratch_.clear();
    std::swap(scratch_, afterUpdate_);
    std::vector<TaskHandle> pass = std::move(scratch_);
    afterUpdate_.reserve(pass.size());
    // Only the tasks that yielded before this frame are due; the rest wait for the next pass.
    const int64_t frame = Time::frameCount();
    const size_t count = pass.size();
    const size_t due = placedFrame_ == frame ? placedFrom_ : count;
    placedFrame_ = frame;
    placedFrom_ = 0;
    // Resuming a frame is the pass's cache miss: ask for it a few tasks ahead, so it arrives while the
    // tasks before it run. A plain task's frame is one line.
    constexpr size_t kAhead = 12;
    const uint32_t outer = current_;  // none, unless a task runs the frame loop
    if (outer) records_[outer].stepping = true;
    const TaskHandle* entries = pass.data();
    for (size_t i = 0; i < due; ++i) {
        if (i + kAhead < count) __builtin_prefetch(records_[entries[i + kAhead].index].coroutine.address());
        const TaskHandle h = entries[i];
        // A stopped task has a new generation. A live one has a live host: destroying or deactivating
        // a host stops its tasks, and so does freeing it.
        if (records_[h.index].generation != h.generation) continue;
        // Next-frame waits (the common case) are due now; timers and conditions are asked.
        if (records_[h.index].kind > WaitKind::NextFrame) [[unlikely]] {
            if (!IsDueChecked(h.index)) {
                if (Valid(h)) afterUpdate_.push_back(h);
                continue;
            }
        }
        // Step, inlined with its common ending: the task waits for the next frame again.
        Task::Handle coroutine = records_[h.index].coroutine;  // libc++ 13: resume() is not const
        current_ = h.index;
        coroutine.resume();
        current_ = outer;
        Record& r = records_[h.index];  // the table may have grown during the step
        if (coroutine.done() || r.stopRequested) [[unlikely]] {
            EndStep(h.index);
            continue;
        }
        if (coroutine.promise().wait == WaitKind::NextFrame) [[likely]] {
            r.kind = WaitKind::NextFrame;
            afterUpdate_.push_back(h);  // placed in this frame, which `placedFrame_` already says
        } else {
            Place(h.index);
        }
    }
    if (outer) records_[outer].stepping = false;
    // The rest yielded in this frame: due at the earliest in the next.
    for (size_t i = due; i < count; ++i) {
        const TaskHandle h = entries[i];
        if (records_[h.index].generation == h.generation) afterUpdate_.push_back(h);
    }
    pass.clear();
    scratch_ = std::move(pass);  // keep the capacity for the next frame
}

void TaskScheduler::RunEndOfFramePass() {
    std::vector<TaskHandle> pass;
    // Tasks that yield EndOfFrame again during the loop go to the emptied member list, and so run
    // at the end of the next frame.
    std::swap(pass, endOfFrame_);
    for (TaskHandle h : pass) {
        if (!Valid(h)) continue;
        if (!hosts_[h.index].hostRef) {
            Finish(h.index);
            continue;
        }
        Step(h.index);
    }
}

void TaskScheduler::StopAll() {
    for (uint32_t i = 1; i < records_.size(); ++i)
        if (records_[i].alive && !IsStepping(i)) Finish(i);
    afterUpdate_.clear();
    placedFrom_ = 0;
    endOfFrame_.clear();
}

}  // namespace Engine
