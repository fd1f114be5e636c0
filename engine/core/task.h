// Frame tasks: C++20 coroutines resumed by the frame loop.
//
// A frame task is a coroutine returning `Task`, hosted by a component:
//
//     Task Door::Open() {
//         co_await WaitForSeconds(0.5f);            // scaled game time
//         while (angle < 90) { angle += 90 * Time::deltaTime(); co_await NextFrame(); }
//         co_await WaitUntil([this] { return locked; });
//         co_await EndOfFrame();
//         co_await Close();                        // runs another task to its end
//     }
//     TaskHandle h = StartTask(Open());            // the first step runs at once, up to its first wait
//     StopTask(h);
//
// When waits resume (see the frame order in runtime.h):
// - every wait but EndOfFrame resumes at the earliest in the after-updates task pass of the next frame;
//   conditions and timers are checked once per frame in that pass;
// - EndOfFrame resumes at the end of the current frame, or of the next one when yielded at the end
//   of a frame;
// - a task started or resumed during a pass is not resumed again in that pass.
// A task stops when its host component is destroyed or its object is deactivated, not when the component
// is merely disabled. An exception escaping a task ends that task only and is logged.
//
// Coroutine lambdas must not capture: the lambda object dies before the task does. Use member coroutines
// or pass what the task needs as parameters (they are copied into the coroutine).
//
// g++ 12 destroys the temporaries of a `co_await` operand twice when they have destructors. Keep such
// operands to wait objects and plain values; WaitUntil/WaitWhile refuse, at compile time, a temporary
// condition whose captures need destruction (name the condition first in that case).
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/task_frames.h"

namespace Engine {

class Component;

struct TaskHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    // True while the task has not finished or been stopped.
    bool IsRunning() const;
    explicit operator bool() const { return index != 0; }
    bool operator==(const TaskHandle&) const = default;
};

enum class WaitKind : uint8_t { None, NextFrame, Seconds, SecondsRealtime, EndOfFrame, Until, While, Task };

// What a task waits for.
struct WaitRequest {
    WaitKind kind = WaitKind::None;
    float seconds = 0.0f;
    TaskHandle task;
    const std::function<bool()>* condition = nullptr;  // the awaiting WaitUntil's or WaitWhile's own
};

// A task's frame carries only the kind of its wait, so a plain task's frame fits one cache line, the one
// the task pass touches to resume it. The rest of a wait, and the error that ends a step, are handed to
// the scheduler just before the task suspends, and it takes them as the resume returns (main thread only).
void HandOverWait(const WaitRequest& request);
void HandOverError(std::exception_ptr error);

class Task {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        void WaitFor(WaitKind kind) { wait = kind; }
        void WaitFor(const WaitRequest& request) {
            wait = request.kind;
            HandOverWait(request);
        }
        // Frames come from the current scheduler's pool, next to the other tasks' (task_frames.h).
        static void* operator new(std::size_t size) { return TaskFramePool::AllocateFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            TaskFramePool::FreeFrame(frame, size);
        }
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { HandOverError(std::current_exception()); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }
    bool IsValid() const { return static_cast<bool>(handle_); }

    // `co_await OtherTask()` starts it on the same host and waits for its end.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    Handle handle_;
};

struct Task::ChildAwaiter {
    Task child;
    TaskHandle started;
    bool await_ready();
    void await_suspend(Handle parent);
    void await_resume() const noexcept {}
};
inline Task::ChildAwaiter Task::operator co_await() && {
    return ChildAwaiter{std::move(*this), {}};
}

// Awaitable wait objects; they can be created once and awaited many times.
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
struct NextFrame : WaitBase {
    void await_suspend(Task::Handle h) const { h.promise().WaitFor(WaitKind::NextFrame); }
};
struct EndOfFrame : WaitBase {
    void await_suspend(Task::Handle h) const { h.promise().WaitFor(WaitKind::EndOfFrame); }
};
struct WaitForSeconds : WaitBase {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    void await_suspend(Task::Handle h) const {
        h.promise().WaitFor({WaitKind::Seconds, seconds, {}, nullptr});
    }
};
struct WaitForSecondsRealtime : WaitBase {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    void await_suspend(Task::Handle h) const {
        h.promise().WaitFor({WaitKind::SecondsRealtime, seconds, {}, nullptr});
    }
};
// g++ 12 destroys temporaries of a `co_await` operand twice when they have destructors (a lambda that
// captures a string or shared_ptr by value, a std::function made on the spot). A condition passed as a
// temporary must therefore capture only references, pointers, handles or plain values; for anything else,
// name the condition first (`auto done = [name] {...}; co_await WaitUntil(done);`), which the compiler
// handles correctly.
template <class F>
concept SafeWaitCondition =
    std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>;

struct WaitUntil : WaitBase {
    std::function<bool()> condition;
    template <class F>
    requires SafeWaitCondition<F>
    explicit WaitUntil(F&& c) : condition(std::forward<F>(c)) {}
    void await_suspend(Task::Handle h) const { h.promise().WaitFor({WaitKind::Until, 0.0f, {}, &condition}); }
};
struct WaitWhile : WaitBase {
    std::function<bool()> condition;
    template <class F>
    requires SafeWaitCondition<F>
    explicit WaitWhile(F&& c) : condition(std::forward<F>(c)) {}
    void await_suspend(Task::Handle h) const { h.promise().WaitFor({WaitKind::While, 0.0f, {}, &condition}); }
};
// Waits for a task started elsewhere to finish.
struct WaitForTask : WaitBase {
    TaskHandle task;
    explicit WaitForTask(TaskHandle t) : task(t) {}
    bool await_ready() const { return !task.IsRunning(); }
    void await_suspend(Task::Handle h) const { h.promise().WaitFor({WaitKind::Task, 0.0f, task, nullptr}); }
};

}  // namespace Engine
