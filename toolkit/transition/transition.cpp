/*
 * Runs the curtain sequences as coroutines held by CoroutineHolder, outside the component itself.
 * A public request is refused while `_loading` is set; otherwise Begin hands out a run number and
 * LoadSequence or InOutSequence carries it through Closing, the work behind the curtain, Opening
 * and End. Closing and Opening both use Animate for the timed part, and the steps report progress
 * through FireEvent. After a wait, a step compares its number with `_run`, which is how AbortAll
 * makes a suspended sequence stop without touching what came after it.
 */
#include "toolkit/transition/transition.h"

#include <algorithm>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "toolkit/misc/coroutine_holder.h"
#include "toolkit/misc/game_actions.h"
#include "toolkit/transition/build_scenes.h"
#include "toolkit/transition/curtain_animation.h"

namespace StudioWorbel::Tools {

namespace {
using UnloadHandler = Engine::Delegate<void(Engine::Scene*)>;
}  // namespace

void Transition::Init() {
    gameObject()->SetActive(false);
    Engine::SceneManager::DontDestroyOnLoad(gameObject());
}

void Transition::Deinit() {
    Engine::Object::Destroy(gameObject());
}

void Transition::OnDestroy() {
    // The scene manager's event holds a delegate bound to this object, so it has to be removed
    // before the component goes.
    StopWatchingUnloads();
    MonoSingleton<Transition>::OnDestroy();
}

uint32_t Transition::Begin(float preDelay, bool shouldStayEnabled) {
    // Only an accepted request sets these: a refused one must not change the running sequence.
    _preDelay = preDelay;
    _shouldStayEnabled = shouldStayEnabled;
    _loading = true;
    gameObject()->SetActive(true);
    // The increment gives this sequence a number that no suspended older one holds: if run 4 was
    // aborted, `_run` is already 5 and the next request gets 6.
    return ++_run;
}

// Clearing `_loading` makes IsCurrent false for every run number, and lets the next request in.
// Any unload watch still open is dropped here too.
void Transition::End(bool stayVisible) {
    StopWatchingUnloads();
    _handle = {};
    _loading = false;
    gameObject()->SetActive(stayVisible);
}

bool Transition::LoadSceneByName_Transition(const std::vector<std::string>& names,
                                            std::function<bool()> waitFor, float preDelay,
                                            bool shouldStayEnabled) {
    if (_loading || names.empty()) return false;
    const uint32_t run = Begin(preDelay, shouldStayEnabled);
    // LoadSequence takes its names and condition by value, because the coroutine goes on after
    // this call has returned and the caller's vector may be gone.
    _handle = CoroutineHolder::HoldCoroutine(LoadSequence(names, std::move(waitFor), run));
    return true;
}

bool Transition::LoadSceneByName_Transition(const std::string& name, std::function<bool()> waitFor,
                                            float preDelay, bool shouldStayEnabled) {
    return LoadSceneByName_Transition(std::vector<std::string>{name}, std::move(waitFor), preDelay,
                                      shouldStayEnabled);
}

bool Transition::LoadSceneByID_Transition(int id, std::function<bool()> waitFor, float preDelay,
                                          bool shouldStayEnabled) {
    const std::string name = BuildScenes::NameOf(id);
    if (name.empty()) {
        Engine::Log::Error("Transition: no scene has the build index " + std::to_string(id));
        return false;
    }
    return LoadSceneByName_Transition(name, std::move(waitFor), preDelay, shouldStayEnabled);
}

bool Transition::InOutTransition(std::function<void()> transitionHalf, std::function<bool()> waitFor,
                                 std::function<void()> transitionOver) {
    if (_loading) return false;
    // The stored settings are passed back unchanged, so the pre-delay of the last accepted load
    // also applies here: after a load with 0.5, this closing waits 0.5 s as well.
    const uint32_t run = Begin(_preDelay, _shouldStayEnabled);
    _handle = CoroutineHolder::HoldCoroutine(
        InOutSequence(std::move(transitionHalf), std::move(waitFor), std::move(transitionOver), run));
    return true;
}

bool Transition::InOutTransition(std::function<void()> transitionHalf, float waitForTime,
                                 std::function<void()> transitionOver) {
    // The clock starts at the call, not when the curtain is closed. With `waitForTime` 0.8 and a
    // closing that takes 1 s, the condition already holds when Opening first tests it.
    const float start = Engine::Time::time();
    return InOutTransition(
        std::move(transitionHalf),
        [start, waitForTime] { return Engine::Time::time() - start >= waitForTime; },
        std::move(transitionOver));
}

void Transition::SetTransition(int num) {
    transitionSelect.delay = static_cast<float>(num);
}

void Transition::AbortAll() {
    if (!_loading) return;
    // End resets `_handle`, so the handle is copied first for StopTask. The caller's last callback
    // is not run and Open is not raised for an aborted sequence.
    const Engine::TaskHandle running = _handle;
    ++_run;  // the sequence and its nested steps find themselves stale at their next step
    End(false);
    if (CoroutineHolder* holder = CoroutineHolder::Instance()) holder->StopTask(running);
}

void Transition::FireEvent(TransitionState state) {
    if (transitionEvent.Empty()) return;
    const TransitionEvent e{state};
    transitionEvent.InvokeGuarded(this, e);
}

void Transition::OnSceneUnloaded(Engine::Scene* scene) {
    if (!scene) return;
    // Scenes outside the list gathered by LoadSequence are ignored. With handles 3 and 7 listed,
    // unloading 7 leaves 3, and unloading 3 empties the list and raises PreLoading. The watch is
    // removed before the event, so PreLoading comes once per load.
    const auto it = std::find(_scenesToUnload.begin(), _scenesToUnload.end(), scene->handle());
    if (it == _scenesToUnload.end()) return;
    _scenesToUnload.erase(it);
    if (!_scenesToUnload.empty()) return;
    StopWatchingUnloads();
    FireEvent(TransitionState::PreLoading);
}

void Transition::StopWatchingUnloads() {
    _scenesToUnload.clear();
    // The list is cleared even without a subscription; the flag only keeps Remove from being
    // called for a handler that was not added.
    if (!_watchingUnloads) return;
    Engine::SceneManager::sceneUnloaded().Remove(UnloadHandler::Bind(this, &Transition::OnSceneUnloaded));
    _watchingUnloads = false;
}

// Waits with captures are named locals: temporaries with destructors inside co_await are not reliably
// destroyed by the compiler we build with. Every resumption checks that the curtain is still there and
// that this sequence is still the running one.
Engine::Task Transition::Animate(DataEnum_Animation& record, const char* which, TransitionState started,
                                 uint32_t run) {
    // The coroutine can outlive the component, so `self` is tested before IsCurrent, which reads
    // members; the short-circuit order of that test matters.
    const Engine::Ref<Transition> self(this);
    CurtainAnimation animation(record, which);
    // The state is remembered before the animation is played, so that HasLeft can tell afterwards
    // that the animator has moved on.
    animation.Remember();
    GameActions::PlayAnimations(record);
    co_await Engine::NextFrame();
    if (!self || !IsCurrent(run)) co_return;

    // The limit and the start time are copied to locals so the condition reads no member while
    // suspended. `animation` is captured by reference, which holds because it lives in this
    // coroutine's frame for the whole wait.
    const float limit = animationTimeout;
    const float start = Engine::Time::time();
    const auto movedOrLate = [&animation, start, limit] {
        return animation.HasLeft() || Engine::Time::time() - start >= limit;
    };
    const Engine::WaitUntil moved(movedOrLate);
    if (!animation.HasLeft()) {
        co_await moved;
        if (!self || !IsCurrent(run)) co_return;
        if (!animation.HasLeft())
            Engine::Log::Warning("Transition: " + animation.Describe() + " did not start within " +
                                 std::to_string(limit) + " s; going on");
    }

    // The event is raised even when the start timed out, so subscribers still see the state. Start
    // and run are bounded separately: with the default limit of 10 s, one animation can take about
    // 20 s in all.
    FireEvent(started);
    float duration = animation.Duration();
    if (duration > limit) {
        Engine::Log::Warning("Transition: " + animation.Describe() + " lasts " + std::to_string(duration) +
                             " s; waiting " + std::to_string(limit) + " s only");
        duration = limit;
    }
    // No check follows this last wait; Closing and Opening make it themselves after awaiting
    // Animate.
    co_await Engine::WaitForSeconds(duration);
}

Engine::Task Transition::Closing(uint32_t run) {
    const Engine::Ref<Transition> self(this);
    FireEvent(TransitionState::PreClosing);
    // The curtain animation is selected before the pre-delay, so the choice is in place by the
    // time `inTrigger` plays.
    GameActions::PlayAnimations(transitionSelect);
    co_await Engine::WaitForSeconds(_preDelay);
    if (!self || !IsCurrent(run)) co_return;
    co_await Animate(inTrigger, "closing", TransitionState::Closing, run);
    if (!self || !IsCurrent(run)) co_return;
    FireEvent(TransitionState::Closed);
}

Engine::Task Transition::Opening(std::function<bool()> waitFor, uint32_t run) {
    const Engine::Ref<Transition> self(this);
    // Loaded is raised before `waitFor` is first tested, so a subscriber may start the very work
    // the condition waits for.
    FireEvent(TransitionState::Loaded);
    const Engine::WaitUntil ready(waitFor);
    // An empty condition means no wait; calling an empty std::function would throw.
    if (waitFor) {
        co_await ready;
        if (!self || !IsCurrent(run)) co_return;
    }
    FireEvent(TransitionState::PreOpening);
    // The opening animation is watched on its own animator (it need not share the closing one's object).
    co_await Animate(outTrigger, "opening", TransitionState::Opening, run);
    if (!self || !IsCurrent(run)) co_return;
    FireEvent(TransitionState::Open);
}

Engine::Task Transition::LoadSequence(std::vector<std::string> names, std::function<bool()> waitFor,
                                      uint32_t run) {
    const Engine::Ref<Transition> self(this);
    co_await Closing(run);
    if (!self || !IsCurrent(run)) co_return;

    // Taken after the closing, so `delay` covers only the loads and what follows: with 1.5 s and
    // loads lasting 0.4 s, about 1.1 s remain to wait below.
    const float started = Engine::Time::time();
    _scenesToUnload.clear();
    // The handles are gathered before the first load begins, so the list holds only earlier scenes
    // and none that this sequence brings in. The handler is likewise added before the loads, or an
    // early unload could be missed.
    for (Engine::Scene* scene : Engine::SceneManager::LoadedScenes())
        _scenesToUnload.push_back(scene->handle());
    if (_scenesToUnload.empty()) {
        FireEvent(TransitionState::PreLoading);  // nothing to wait for: every earlier scene is gone already
    } else {
        Engine::SceneManager::sceneUnloaded().Add(UnloadHandler::Bind(this, &Transition::OnSceneUnloaded));
        _watchingUnloads = true;
    }

    for (size_t i = 0; i < names.size(); ++i) {
        // For {"Level", "LevelUI"}, "Level" is loaded as Single and replaces what was there, then
        // "LevelUI" is added beside it.
        const auto mode = i == 0 ? Engine::LoadSceneMode::Single : Engine::LoadSceneMode::Additive;
        const std::shared_ptr<Engine::AsyncOperation> operation =
            Engine::SceneManager::LoadSceneAsync(names[i], mode);
        // Capturing the shared pointer by value keeps the operation alive for as long as the
        // condition exists.
        const auto done = [operation] { return operation->isDone(); };
        const Engine::WaitUntil loaded(done);
        if (!operation->isDone()) {
            co_await loaded;
            if (!self || !IsCurrent(run)) co_return;
        }
        if (operation->failed())
            Engine::Log::Error("Transition: scene \"" + names[i] +
                               "\" could not be loaded; going on without it");
    }

    FireEvent(TransitionState::Loading);
    const float minimum = delay;
    const auto longEnough = [started, minimum] { return Engine::Time::time() - started >= minimum; };
    const Engine::WaitUntil delayed(longEnough);
    co_await delayed;
    if (!self || !IsCurrent(run)) co_return;

    co_await Opening(std::move(waitFor), run);
    if (!self || !IsCurrent(run)) co_return;
    // The setting still belongs to this run, since no other request can pass the `_loading` test
    // before End.
    End(_shouldStayEnabled);
}

Engine::Task Transition::InOutSequence(std::function<void()> half, std::function<bool()> waitFor,
                                       std::function<void()> over, uint32_t run) {
    const Engine::Ref<Transition> self(this);
    co_await Closing(run);
    if (!self || !IsCurrent(run)) co_return;
    if (half) half();
    // The callback may itself call AbortAll or destroy the curtain, so the check is repeated
    // though nothing was awaited.
    if (!self || !IsCurrent(run)) co_return;
    co_await Opening(std::move(waitFor), run);
    if (!self || !IsCurrent(run)) co_return;
    // `_loading` is still set during this callback, so a sequence requested from it is refused
    // unless it calls AbortAll first. In that case the run number has changed, and the test below
    // keeps End from hiding the new sequence's curtain.
    if (over) over();
    if (self && IsCurrent(run)) End(false);
}

ENGINE_REGISTER_AS(Transition, "Tools.Transition") {
    type.Method("SetTransition", &Transition::SetTransition);
    type.Method("AbortAll", &Transition::AbortAll);
}

}  // namespace StudioWorbel::Tools
