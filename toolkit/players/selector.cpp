/*
 * Turns a selector's settings into actions on controllers, run at once or after a delay. Fire
 * settles the condition and the delay, FireAll walks the entries, and FireItem either runs a
 * SelectorAction or queues it as a timer. Forced pause, resume and abort take a parallel path that
 * never waits. Queued timers sit in a Timers block shared with the CoroutineHolder callback that
 * steps it, so the block can outlive the selector, whose destructor marks it with hostGone.
 */
#include "toolkit/players/selector.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/math/random.h"
#include "toolkit/misc/coroutine_holder.h"
#include "toolkit/players/controller.h"
#include "toolkit/players/interactable_template.h"
#include "toolkit/players/interaction.h"

namespace StudioWorbel::Tools {

// The timer list lives apart from the selector: the holder's callback keeps it alive while listed and
// learns from `hostGone` that the selector (and the component embedding it) was destroyed.
struct Selector::Timers {
    std::vector<TimerObject> delayed;
    bool running = false;
    bool paused = false;
    unsigned aborts = 0;  // bumped by Abort, so a walk in progress drops what it still holds
    bool hostGone = false;

    bool Step() {
        if (hostGone) return false;
        if (!paused && !delayed.empty()) {
            // Moved out of `delayed` because an action may queue into that list or clear it while
            // this loop runs.
            std::vector<TimerObject> walking;
            walking.swap(delayed);
            const unsigned abortsBefore = aborts;
            std::vector<TimerObject> kept;
            const float dt = Engine::Time::deltaTime();
            for (TimerObject& timer : walking) {
                if (aborts != abortsBefore) break;
                // An action earlier in this walk may have paused the selector. The timers after it
                // are kept without losing this frame's time: one with 0.3 left still has 0.3.
                if (paused) {
                    kept.push_back(std::move(timer));
                    continue;
                }
                timer.lifetime -= dt;
                if (timer.lifetime <= 0.0f)
                    timer.toDo();
                else
                    kept.push_back(std::move(timer));
            }
            // After an abort `kept` is thrown away, and `delayed` holds just the timers queued
            // since that abort.
            if (aborts == abortsBefore) {
                // Timers added by the actions go after the ones that were already waiting.
                for (TimerObject& added : delayed) kept.push_back(std::move(added));
                delayed.swap(kept);
            }
        }
        // Stays true during the walk, so an action that queues a timer does not register a second
        // callback. Paused timers also keep the callback listed.
        running = !delayed.empty();
        return running;
    }
};

void SelectorAction::operator()() const {
    // The weak handle is resolved when the action runs, not when it was queued, so a controller
    // that dies during the delay turns the action into a no-op.
    Controller* target = controller.Get();
    switch (type) {
        case PlayType::Play:
            if (target) target->Play(selection);
            break;
        case PlayType::Pause:
            if (target) target->Pause(selection);
            break;
        case PlayType::Resume:
            if (target) target->Resume(selection);
            break;
        case PlayType::Abort:
            if (target) target->Abort(selection);
            break;
        default:
            if (Controller* own = fallback.Get()) own->Play(selection);
            break;
    }
}

Selector::Selector() = default;
Selector::~Selector() {
    if (_timers) State().hostGone = true;
}

// Const queries such as GetDelay come through here too, so they also create the block. A
// moved-from selector gets a fresh one the same way.
Selector::Timers& Selector::State() const {
    if (!_timers) _timers = std::make_shared<Timers>();
    return *_timers;
}

Selector::Selector(const Selector& other)
    : typeCondition(other.typeCondition),
      min(other.min),
      max(other.max),
      controller(other.controller),
      useGlobal(other.useGlobal),
      selectedValues(other.selectedValues) {}

// Timers already pending here are left alone: each carries its own action, so it still runs
// against the controller and container it was queued with.
Selector& Selector::operator=(const Selector& other) {
    if (this == &other) return *this;
    typeCondition = other.typeCondition;
    min = other.min;
    max = other.max;
    controller = other.controller;
    useGlobal = other.useGlobal;
    selectedValues = other.selectedValues;
    return *this;
}

// Moving takes the timer block along and leaves the source without one, so the source's destructor
// does not set hostGone on timers that now belong here.
Selector::Selector(Selector&& other) noexcept = default;
Selector& Selector::operator=(Selector&& other) noexcept {
    if (this == &other) return *this;
    // The holder's callback may still own the old block, so dropping the pointer alone would let
    // its timers go on firing.
    if (_timers) State().hostGone = true;
    typeCondition = other.typeCondition;
    min = other.min;
    max = other.max;
    controller = std::move(other.controller);
    useGlobal = other.useGlobal;
    selectedValues = std::move(other.selectedValues);
    _timers = std::move(other._timers);
    return *this;
}

Controller* Selector::GetController() const {
    return controller.Get();
}

const std::vector<TimerObject>& Selector::delayed() const {
    return State().delayed;
}
bool Selector::running() const {
    return State().running;
}
bool Selector::paused() const {
    return State().paused;
}

void Selector::Fire() {
    // Cleared before any early return, so even a Fire whose percentage draw fails lets timers that
    // were waiting go on.
    State().paused = false;
    if (!controller) return;
    float delay = 0.0f;
    switch (typeCondition) {
        case Conditions::Default:
            break;
        case Conditions::Timed:
            delay = min;
            break;
        case Conditions::RangeTimed:
            delay = Engine::Random::Range(min, max);
            break;
        case Conditions::Percentage:
            // With `min` at 0.25, a draw of 0.6 stops here, while 0.1 goes on with the delay still
            // 0.
            if (Engine::Random::Value() > min) return;
            break;
        default:
            return;
    }
    FireAll(delay);
}

void Selector::FireAll(float delay) {
    // Walks a copy, since an action run at once may edit `selectedValues` and invalidate the
    // iteration.
    for (const SelectionPlayType& entry : std::vector<SelectionPlayType>(selectedValues)) {
        if (entry.selectedValue.empty()) continue;
        if (useGlobal) {
            // Looked up again for each entry. An empty result fires nothing; there is no fallback
            // to `controller` alone.
            for (InteractionController* each : GlobalFire())
                FireItem(each, entry.playType, entry.selectedValue, delay);
        } else {
            FireItem(controller.Get(), entry.playType, entry.selectedValue, delay);
        }
    }
}

// Timed conditions simply pass, since forced actions take no delay; a percentage is drawn afresh
// on each call.
bool Selector::ConditionAllows() const {
    switch (typeCondition) {
        case Conditions::Default:
        case Conditions::Timed:
        case Conditions::RangeTimed:
            return true;
        case Conditions::Percentage:
            return Engine::Random::Value() <= min;
        default:
            return false;
    }
}

void Selector::Fire_ForceType(PlayType type) {
    if (!controller || !ConditionAllows()) return;
    FireAll_ForceType(type);
}

// The given type replaces each entry's own playType, and the delay argument is ignored: the zero
// passed on makes FireItem act immediately.
void Selector::FireAll_ForceType(PlayType type, float) {
    for (const SelectionPlayType& entry : std::vector<SelectionPlayType>(selectedValues)) {
        if (entry.selectedValue.empty()) continue;
        if (useGlobal) {
            for (InteractionController* each : GlobalFire()) FireItem(each, type, entry.selectedValue, 0.0f);
        } else {
            FireItem(controller.Get(), type, entry.selectedValue, 0.0f);
        }
    }
}

void Selector::FireItem(Controller* fireController, PlayType type, const std::string& selection,
                        float delay) {
    SelectorAction action{Engine::Ref<Controller>(fireController), type, selection, controller};
    // Just an exact zero runs here. A negative delay, such as a `min` of -1, is queued and runs at
    // the next unpaused step.
    if (delay == 0.0f) {
        action();
        return;
    }
    State().delayed.push_back({delay, std::move(action)});
    if (!State().running) RegisterTimer();
}

void Selector::RegisterTimer() {
    // State() also makes sure `_timers` exists before it is copied below.
    State().running = true;
    std::shared_ptr<Timers> timers = _timers;
    // The callback captures the shared block rather than `this`, so it stays valid after the
    // selector is moved or destroyed. The block's address serves as its key.
    CoroutineHolder::HoldPoolable(Poolable(timers.get(), [timers] { return timers->Step(); }));
}

bool Selector::Timer() {
    return State().Step();
}

// The returned function holds weak handles and no pointer to the selector, so it may be kept
// longer than the selector itself.
std::function<void(const std::string&)> Selector::GetPlayType(Controller* selectedController,
                                                              PlayType type) const {
    Engine::Ref<Controller> target(selectedController);
    Engine::Ref<Controller> own = controller;
    return [target, own, type](const std::string& id) { SelectorAction{target, type, id, own}(); };
}

std::vector<InteractionController*> Selector::GlobalFire() const {
    InteractableTemplate* registry = InteractableTemplate::GetDefaultData();
    if (!registry) return {};
    auto* interaction = dynamic_cast<InteractionController*>(controller.Get());
    const std::string name = registry->GetName(interaction);
    if (name.empty()) return {};
    std::vector<InteractionController*> out;
    for (const Engine::Ref<InteractionController>& each : registry->GetTriggerInteraction(name))
        if (InteractionController* live = each.Get()) out.push_back(live);
    return out;
}

float Selector::GetDelay() const {
    float longest = 0.0f;
    for (const TimerObject& t : State().delayed) longest = std::max(longest, t.lifetime);
    return longest;
}

float Selector::GetLifetime() const {
    // Asks `controller` alone, even when `useGlobal` sends the entries to several controllers.
    Controller* target = controller.Get();
    if (!target) return 0.0f;
    float longest = 0.0f;
    for (const SelectionPlayType& entry : selectedValues) {
        const float life = target->GetLifetime(entry.selectedValue);
        // Has to return at once, because max would lose the marker: lifetimes of 2, -1 and 3 must
        // give -1, not 3.
        if (life == -1.0f) return -1.0f;
        longest = std::max(longest, life);
    }
    return longest;
}

void Selector::Pause() {
    // Set before the actions are sent, so the countdown stops even when the controller is gone and
    // nothing can be sent.
    State().paused = true;
    Fire_ForceType(PlayType::Pause);
}

void Selector::Resume() {
    State().paused = false;
    Fire_ForceType(PlayType::Resume);
}

void Selector::Abort() {
    State().delayed.clear();
    // During a walk the waiting timers are in Step's local list, out of reach of the clear above;
    // the changed count makes Step drop them.
    ++State().aborts;
    Fire_ForceType(PlayType::Abort);
}

}  // namespace StudioWorbel::Tools
