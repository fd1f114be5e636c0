// Play steps: coroutines that a frame driver advances, awaiting one another and the driver's waits.
//
//     PlayStep Autoplay::Tap(float x, float y) {
//         Engine::InputInjector::TouchBegin(0, {x, y});
//         PLAY_AWAIT(WaitFrames(2));                    // a wait: the driver resumes it two frames on
//         Engine::InputInjector::TouchEnd(0);
//     }
//     PlayStep Autoplay::GoHome() { PLAY_AWAIT(Tap(10, 20)); }   // a step: runs until its first wait
//
//     PlayStep root = Main();  root.Resume();       // runs up to the first wait that is not over yet
//     ... each frame, once that wait is over: PlayStep::Run(the handle the wait recorded) ...
//     if (root.Done()) root.RethrowError();
//
// A step starts when it is awaited and resumes its awaiter when it ends, within the same Run, so a
// chain of steps that do not wait costs no frame. Run hands control from step to step in a loop rather
// than by symmetric transfer, which needs tail calls that WebAssembly engines do not all have. An
// exception that leaves a step comes out of its awaiter's co_await, and out of the outermost step to the
// driver (RethrowError). Destroying a step destroys the steps it awaits, also when they are suspended.
// Steps run on the main thread only.
//
// g++ 12 destroys the temporaries of a co_await operand twice when they have destructors (strings,
// std::function). PLAY_AWAIT names what it awaits first, so its arguments may be any temporaries. Steps
// take their arguments by value: a step runs on after the statement that called it has ended.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace StudioWorbel::WorbelColors::App {

class PlayStep {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        std::coroutine_handle<> awaiter;  // resumed when this step ends; none for the outermost
        std::exception_ptr error;

        struct Final {
            bool await_ready() const noexcept { return false; }
            void await_suspend(Handle self) const noexcept { handOff_ = self.promise().awaiter; }
            void await_resume() const noexcept {}
        };
        PlayStep get_return_object() { return PlayStep(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        Final final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    PlayStep() = default;
    explicit PlayStep(Handle h) : handle_(h) {}
    PlayStep(PlayStep&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    PlayStep& operator=(PlayStep&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    PlayStep(const PlayStep&) = delete;
    PlayStep& operator=(const PlayStep&) = delete;
    ~PlayStep() {
        if (handle_) handle_.destroy();
    }

    // For the driver: runs the outermost step, or the step a wait suspended, and what it hands on to,
    // until a step waits for the driver (or the outermost one has ended).
    void Resume() { Run(handle_); }
    static void Run(std::coroutine_handle<> step) {
        handOff_ = step;
        while (handOff_) std::exchange(handOff_, {}).resume();
    }
    bool Done() const { return !handle_ || handle_.done(); }
    void RethrowError() const {
        if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
    }

    struct Awaiter {
        Handle step;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> awaiter) const noexcept {
            step.promise().awaiter = awaiter;
            handOff_ = step;
        }
        void await_resume() const {
            if (step.promise().error) std::rethrow_exception(step.promise().error);
        }
    };
    // Awaited only by name (PLAY_AWAIT): a temporary step would be destroyed twice by g++ 12.
    Awaiter operator co_await() & { return Awaiter{handle_}; }

private:
    Handle handle_;
    static inline std::coroutine_handle<> handOff_;  // the step Run resumes next
};

}  // namespace StudioWorbel::WorbelColors::App

// Awaits a step or a wait made by the expression, named first (see above).
#define PLAY_AWAIT(...)                  \
    do {                                 \
        auto playAwaited_ = __VA_ARGS__; \
        co_await playAwaited_;           \
    } while (false)
