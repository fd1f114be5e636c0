#include "game/shared_copy/transition/transition.h"

#include <cstdio>
#include <memory>

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/shared_copy/coroutine_holder.h"
#include "game/shared_copy/game_actions.h"

namespace StudioWorbel::WorbelColors {

namespace {

using Engine::Animator;
using Engine::Ref;

// The animator that plays `record`; empty (and logged) when there is none with a controller, so the
// change goes on with a 0 s animation instead of stopping half-way with the curtain closed.
Ref<Animator> AnimatorOf(DataEnum_Animation& record, const char* which) {
    GameActions::InitDataAnimation(record);
    Animator* animator = record.animator.Get();
    if (!animator || !animator->controller) {
        Engine::Log::Error(std::string("Transition: the ") + which +
                           " animation has no animation controller; it is taken as lasting 0 s");
        return {};
    }
    return animator;
}

int CurrentHash(const Ref<Animator>& animator) {
    return animator ? animator->GetCurrentAnimatorStateInfo(0).shortNameHash : 0;
}

// The trigger has moved the controller: it is in a transition or in another state (or it is gone).
bool HasLeft(const Ref<Animator>& animator, int hash) {
    Animator* a = animator.Get();
    return !a || a->IsInTransition(0) || a->GetCurrentAnimatorStateInfo(0).shortNameHash != hash;
}

float Duration(const Ref<Animator>& animator) {
    Animator* a = animator.Get();
    if (!a) return 0.0f;
    if (a->IsInTransition(0))
        return a->GetAnimatorTransitionInfo(0).duration + a->GetNextAnimatorStateInfo(0).length;
    return a->GetCurrentAnimatorStateInfo(0).length;
}

}  // namespace

void Transition::Init() {
    gameObject()->SetActive(false);
    Engine::SceneManager::DontDestroyOnLoad(gameObject());
}

void Transition::Deinit() {
    Engine::Object::Destroy(gameObject());
}

void Transition::LoadSceneByName_Transition(const std::string& name, std::function<bool()> waitFor) {
    if (loading) return;
    gameObject()->SetActive(true);
    CoroutineHolder::HoldCoroutine(LoadScene(name, std::move(waitFor)));
}

void Transition::FireEvent(TransitionState state, bool failed) {
    if (transitionEvent.Empty()) return;
    const TransitionEvent e{state, failed};
    transitionEvent.InvokeGuarded(this, e);
}

bool Transition::AllowsBackQuit() {
    const Transition* curtain = Existing();
    if (!curtain) return true;
    return !curtain->loading && Engine::Time::unscaledTime() - curtain->openedAt_ >= curtain->quitGrace;
}

namespace {
// After the wait for the trigger to move the controller: when it has not, the animation is logged and
// taken as lasting 0 s, so a broken record never leaves the curtain closed and `loading` set for good.
float DurationAfterWait(const Ref<Animator>& animator, int hash, const DataEnum_Animation& record,
                        const char* which, float limit) {
    if (HasLeft(animator, hash)) return Duration(animator);
    const Engine::GameObject* item = record.item.Get();
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f s", limit);
    Engine::Log::Error(std::string("Transition: the ") + which + " animation (trigger \"" + record.trigger +
                       "\" on \"" + (item ? item->name() : std::string("no object")) +
                       "\") did not start within " + seconds + "; it is taken as lasting 0 s");
    return 0.0f;
}
}  // namespace

// The waits with captures are named locals: temporaries with destructors inside co_await in branches are
// not reliably destroyed by the compiler we build with.
Engine::Task Transition::LoadScene(std::string name, std::function<bool()> waitFor) {
    if (loading) co_return;
    loading = true;
    // The task runs on the holder: every resumption first checks that the curtain is still there.
    const Ref<Transition> self(this);

    const float limit = animationTimeLimit;
    const Ref<Animator> closing = AnimatorOf(inTrigger, "closing");
    const int closingHash = CurrentHash(closing);
    const float closingAsked = Engine::Time::time();
    const Engine::WaitUntil closingMoved([closing, closingHash, closingAsked, limit] {
        return HasLeft(closing, closingHash) || Engine::Time::time() - closingAsked >= limit;
    });
    GameActions::PlayAnimations(inTrigger);
    co_await Engine::NextFrame();
    if (!self) co_return;
    if (!HasLeft(closing, closingHash)) {
        co_await closingMoved;
        if (!self) co_return;
    }
    FireEvent(TransitionState::Closing);
    co_await Engine::WaitForSeconds(DurationAfterWait(closing, closingHash, inTrigger, "closing", limit));
    if (!self) co_return;

    FireEvent(TransitionState::Closed);
    const std::shared_ptr<Engine::AsyncOperation> operation =
        Engine::SceneManager::LoadSceneAsync(name, Engine::LoadSceneMode::Single);
    const float start = Engine::Time::time();
    const float minimum = delay;
    // isDone as well: a scene of the same name that is loaded already reports itself loaded at once.
    const auto isLoaded = [operation, name, start, minimum] {
        return operation->failed() || (operation->isDone() && Engine::SceneManager::IsSceneLoaded(name) &&
                                       Engine::Time::time() - start >= minimum);
    };
    const Engine::WaitUntil loaded(isLoaded);
    if (!operation->failed()) {
        co_await loaded;
        if (!self) co_return;
    }
    const bool failed = operation->failed();
    if (failed)
        Engine::Log::Error("Transition: scene \"" + name +
                           "\" could not be loaded; staying on the current scene");

    FireEvent(TransitionState::Loaded, failed);
    // The caller's condition is about the new scene; after a failure it would keep the curtain closed.
    const Engine::WaitUntil ready(waitFor);
    if (waitFor && !failed) {
        co_await ready;
        if (!self) co_return;
    }

    const Ref<Animator> opening = AnimatorOf(outTrigger, "opening");
    const int openingHash = CurrentHash(opening);
    const float openingAsked = Engine::Time::time();
    const Engine::WaitUntil openingMoved([opening, openingHash, openingAsked, limit] {
        return HasLeft(opening, openingHash) || Engine::Time::time() - openingAsked >= limit;
    });
    GameActions::PlayAnimations(outTrigger);
    co_await Engine::NextFrame();
    if (!self) co_return;
    if (!HasLeft(opening, openingHash)) {
        co_await openingMoved;
        if (!self) co_return;
    }
    FireEvent(TransitionState::Opening, failed);
    co_await Engine::WaitForSeconds(DurationAfterWait(opening, openingHash, outTrigger, "opening", limit));
    if (!self) co_return;

    openedAt_ = Engine::Time::unscaledTime();
    FireEvent(TransitionState::Open, failed);
    gameObject()->SetActive(false);
    loading = false;
}

ENGINE_REGISTER(Transition) {}

}  // namespace StudioWorbel::WorbelColors
