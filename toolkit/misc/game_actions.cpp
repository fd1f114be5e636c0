/*
 * Plays animations and sounds and builds the frame tasks that wait. The record overloads run Init,
 * read the record's accessors and end in the six-argument PlayAnimations, where the animator is
 * driven. Delayed triggers go through a Timer held by CoroutineHolder, while other kinds are set
 * at once with the delay as their value. AnimationTrigger first picks one of the three record
 * forms by typeClass. The waits only create tasks, which the caller has to start.
 */
#include "toolkit/misc/game_actions.h"

#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "toolkit/misc/coroutine_holder.h"
#include "toolkit/misc/is_null.h"

namespace StudioWorbel::Tools {

void GameActions::PlayAnimations(Engine::GameObject* gm, Engine::Animator* an, const std::string& trigger,
                                 bool forceEnabled, int type, float value) {
    if (IsNull(gm)) return;
    // Only the comparisons use the lower-case copy; the animator gets the trigger in its own case.
    const std::string lower = ToLower(trigger);
    if (lower == "disable") {
        gm->SetActive(false);
        return;
    }
    if (lower == "enable") {
        gm->SetActive(true);
        if (!IsNull(an)) an->SetEnabled(true);
        return;
    }
    if (forceEnabled) gm->SetActive(true);
    // Checked after SetActive, since an inactive parent still keeps gm inactive in the hierarchy.
    if (IsNull(an) || !gm->activeInHierarchy()) return;
    an->SetEnabled(true);
    switch (type) {
        case 1:
            an->SetFloat(trigger, value);
            break;
        case 3:
            // A value of 2.5 sets 2 and 3.5 sets 4.
            an->SetInteger(trigger, Engine::Mathf::RoundToInt(value));
            break;
        case 4:
            an->SetBool(trigger, value != 0.0f);
            break;
        case 9:
            an->SetTrigger(trigger);
            break;
        default:
            break;
    }
}

void GameActions::PlayAnimations(Engine::Animator* a, const std::string& trigger) {
    PlayAnimations(IsNull(a) ? nullptr : a->gameObject(), a, trigger, true, 9, 0.0f);
}

void GameActions::PlayAnimations(Engine::GameObject* gm, const std::string& trigger) {
    Engine::Animator* an = IsNull(gm) ? nullptr : gm->GetComponent<Engine::Animator>();
    PlayAnimations(gm, an, trigger, true, 9, 0.0f);
}

void GameActions::PlayAnimations(DataEnum_Animation& toPlay) {
    // Init comes before the accessors are read, as it may fill in the animator, the exact
    // parameter name and the kind.
    toPlay.Init();
    PlayAnimations(toPlay.GetItem().Get(), toPlay.GetAnimator(), toPlay.GetTrigger(),
                   toPlay.GetForceEnabled(), toPlay.GetParameterType(), 0.0f);
}

namespace {
// Plays `record` after `seconds` for triggers, or at once with `seconds` as the value for other kinds.
void PlayDelayed(DataEnum_Animation& record, float seconds) {
    record.Init();
    if (record.GetParameterType() == 9) {
        // A copy: the record lives in a component that may be gone when the timer ends.
        DataEnum_Animation plain = record;
        // The copy is of the plain record type, so the callback picks the plain overload and does
        // not start a second delay.
        CoroutineHolder::HoldCoroutine(
            GameActions::Timer(seconds, [plain]() mutable { GameActions::PlayAnimations(plain); }));
        return;
    }
    // A delay of 0.5 sets a float to 0.5 and a boolean to true; a delay of 0 sets the boolean to
    // false.
    GameActions::PlayAnimations(record.GetItem().Get(), record.GetAnimator(), record.GetTrigger(),
                                record.GetForceEnabled(), record.GetParameterType(), seconds);
}
}  // namespace

void GameActions::PlayAnimations(DataEnum_Animation_Delayed& toPlay) {
    toPlay.Init();
    PlayDelayed(toPlay, toPlay.GetDelay());
}

void GameActions::PlayAnimations(DataEnum_Animation_RandomDelayed& toPlay) {
    toPlay.Init();
    // Drawn once per call, so for a kind other than trigger the random number itself becomes the
    // parameter's value.
    PlayDelayed(toPlay, Engine::Random::Range(toPlay.GetDelay(), toPlay.GetMaxDelay()));
}

void GameActions::PlayAnimations(AnimationTrigger& toPlay) {
    // The casts choose the overload; without them the call would come back to this one and recurse
    // without end.
    switch (toPlay.typeClass) {
        case TypeTrigger::MinMax:
            PlayAnimations(static_cast<DataEnum_Animation_RandomDelayed&>(toPlay));
            break;
        case TypeTrigger::Delayed:
            PlayAnimations(static_cast<DataEnum_Animation_Delayed&>(toPlay));
            break;
        default:
            PlayAnimations(static_cast<DataEnum_Animation&>(toPlay));
            break;
    }
}

void GameActions::PlayAnimations(std::vector<DataEnum_Animation>& toPlay) {
    // Taken by reference, so what Init finds stays in the list's own records.
    for (DataEnum_Animation& a : toPlay) PlayAnimations(a);
}

Engine::Task GameActions::WaitNull(std::function<void()> endCB) {
    co_await Engine::NextFrame();
    if (endCB) endCB();
}

Engine::Task GameActions::WaitEndOfFrame(std::function<void()> endCB) {
    co_await Engine::EndOfFrame();
    if (endCB) endCB();
}

Engine::Task GameActions::WaitUntil(std::function<bool()> check, std::function<void()> endCB) {
    // Without a check there is nothing to wait for, and endCB runs in the first step.
    if (check) co_await Engine::WaitUntil(check);
    if (endCB) endCB();
}

Engine::Task GameActions::WaitUntil(std::function<bool()> check, std::function<void(const Datas&)> endCB,
                                    Datas datas) {
    if (check) co_await Engine::WaitUntil(check);
    if (endCB) endCB(datas);
}

// The engine's own wait: it compares the float game clock with the tolerance a sum of frame times needs,
// so Timer(1) at 30 frames a second fires after 30 frames, not 31. A time of 0 or less fires at once.
Engine::Task GameActions::Timer(float time, std::function<void()> endCB) {
    if (time > 0.0f) co_await Engine::WaitForSeconds(time);
    if (endCB) endCB();
}

Engine::Task GameActions::Timer(float time, std::function<void(const Datas&)> endCB, Datas datas) {
    if (time > 0.0f) co_await Engine::WaitForSeconds(time);
    if (endCB) endCB(datas);
}

void GameActions::PlaySound(Engine::AudioSource* s, Engine::AudioClip* clip) {
    if (IsNull(s) || IsNull(clip)) return;
    s->clip = clip;
    s->Play();
}

void GameActions::PlaySound(Engine::AudioSource* s, const std::vector<Engine::Ref<Engine::AudioClip>>& clip,
                            bool random) {
    if (random) {
        // An empty list has no index to draw, so this must come before the element access.
        if (clip.empty()) return;
        PlaySound(s,
                  clip[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(clip.size())))].Get());
        return;
    }
    for (const auto& c : clip) PlaySound(s, c.Get());
}

}  // namespace StudioWorbel::Tools
