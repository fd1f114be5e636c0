#include "game/shared_copy/coroutine_holder.h"

#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/scene.h"

namespace StudioWorbel::WorbelColors {

std::vector<StepSequencePtr> CoroutineHolder::_enumerators;
bool CoroutineHolder::_running = false;

namespace {
[[maybe_unused]] const bool g_holderReset = [] {
    Engine::Runtime::RegisterLifetimeHooks([] { CoroutineHolder::ResetStatics(); },
                                           [] { CoroutineHolder::ResetStatics(); });
    return true;
}();

class FunctionSequence final : public StepSequence {
public:
    explicit FunctionSequence(std::function<bool()> step) : step_(std::move(step)) {}
    bool Step() override { return step_ && step_(); }

private:
    std::function<bool()> step_;
};

// Clears the loop flag however the loop ends (its host destroyed, the task stopped), so the next
// HoldCoroutine starts a new loop instead of listing sequences nobody steps.
struct RunningFlag {
    bool& flag;
    ~RunningFlag() { flag = false; }
};
}  // namespace

StepSequencePtr MakeStepSequence(std::function<bool()> step) {
    return std::make_shared<FunctionSequence>(std::move(step));
}

void CoroutineHolder::ResetStatics() {
    _enumerators.clear();
    _running = false;
}

void CoroutineHolder::Init() {
    Engine::SceneManager::DontDestroyOnLoad(gameObject());
}

Engine::TaskHandle CoroutineHolder::HoldCoroutine(Engine::Task task) {
    CoroutineHolder* holder = Instance();
    if (!holder) return {};
    return holder->StartTask(std::move(task));
}

void CoroutineHolder::HoldCoroutine(StepSequencePtr sequence, bool launchDirect) {
    if (!sequence) return;
    if (!_running) HoldCoroutine(Loop());
    if (launchDirect && !StepGuarded(*sequence)) return;
    _enumerators.push_back(std::move(sequence));
}

bool CoroutineHolder::ReleaseCoroutine(const StepSequencePtr& sequence) {
    for (auto it = _enumerators.begin(); it != _enumerators.end(); ++it)
        if (*it == sequence) {
            _enumerators.erase(it);
            return true;
        }
    return false;
}

bool CoroutineHolder::StepGuarded(StepSequence& sequence) {
    try {
        return sequence.Step();
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("Coroutine Catcher :\n") + e.what());
    } catch (...) {
        Engine::Log::Error("Coroutine Catcher :\nunknown failure");
    }
    return false;
}

Engine::Task CoroutineHolder::Loop() {
    if (_running) co_return;
    _running = true;
    RunningFlag flag{_running};
    co_await Engine::NextFrame();
    for (;;) {
        // The length is read again before each step: a step may list or release sequences.
        for (size_t i = 0; i < _enumerators.size(); ++i) {
            const StepSequencePtr sequence = _enumerators[i];
            if (StepGuarded(*sequence)) continue;
            // Remove the finished one where it sits now, and step back so the next one is not skipped.
            if (i < _enumerators.size() && _enumerators[i] == sequence) {
                _enumerators.erase(_enumerators.begin() + static_cast<long>(i));
                --i;
                continue;
            }
            size_t at = 0;
            while (at < _enumerators.size() && _enumerators[at] != sequence) ++at;
            if (at < _enumerators.size()) {
                _enumerators.erase(_enumerators.begin() + static_cast<long>(at));
                if (at <= i) --i;
            } else {
                --i;  // it released itself; the next one slid into its place
            }
        }
        co_await Engine::NextFrame();
    }
}

ENGINE_REGISTER(CoroutineHolder) {}

}  // namespace StudioWorbel::WorbelColors
