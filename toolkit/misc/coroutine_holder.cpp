#include "toolkit/misc/coroutine_holder.h"

#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/scene.h"

namespace StudioWorbel::Tools {

std::vector<Poolable> CoroutineHolder::_poolables;
bool CoroutineHolder::_running = false;

namespace {
[[maybe_unused]] const bool g_holderReset = [] {
    Engine::Runtime::RegisterLifetimeHooks([] { CoroutineHolder::ResetStatics(); },
                                           [] { CoroutineHolder::ResetStatics(); });
    return true;
}();

// Clears the loop flag however the loop ends (its host destroyed, the task stopped), so the next
// HoldPoolable starts a new one instead of listing callbacks nobody steps.
struct RunningFlag {
    bool& flag;
    ~RunningFlag() { flag = false; }
};
}  // namespace

void CoroutineHolder::ResetStatics() {
    _poolables.clear();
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

void CoroutineHolder::HoldPoolable(Poolable update) {
    if (!update) return;
    for (const Poolable& p : _poolables)
        if (p.SameAs(update)) return;
    _poolables.push_back(std::move(update));
    if (!_running) HoldCoroutine(Loop());
}

bool CoroutineHolder::ReleasePoolable(const Poolable& update) {
    for (size_t i = 0; i < _poolables.size(); ++i)
        if (_poolables[i].SameAs(update)) {
            _poolables.erase(_poolables.begin() + static_cast<long>(i));
            return true;
        }
    return false;
}

Engine::Task CoroutineHolder::Loop() {
    if (_running) co_return;
    _running = true;
    RunningFlag flag{_running};
    co_await Engine::NextFrame();
    for (;;) {
        for (size_t i = 0; i < _poolables.size(); ++i) {
            const Poolable update = _poolables[i];
            bool keep = false;
            try {
                keep = update();
            } catch (const std::exception& e) {
                Engine::Log::Error(std::string("Coroutine Catcher :\n") + e.what());
            } catch (...) {
                Engine::Log::Error("Coroutine Catcher :\nunknown failure");
            }
            // The callback may have changed the list: go on from where it sits now (callbacks are unique).
            size_t at = 0;
            while (at < _poolables.size() && !_poolables[at].SameAs(update)) ++at;
            if (at == _poolables.size()) {
                --i;  // it released itself; the next one slid into its place
                continue;
            }
            i = at;
            if (keep) continue;
            _poolables.erase(_poolables.begin() + static_cast<long>(at));
            --i;
        }
        co_await Engine::NextFrame();
    }
}

ENGINE_REGISTER_AS(CoroutineHolder, "StudioWorbel.Tools.CoroutineHolder") {}

}  // namespace StudioWorbel::Tools
