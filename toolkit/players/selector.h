// Selector: a serialisable trigger that plays, pauses, resumes or aborts containers of one controller.
//
// Pop-ups, dialog boxes, touch handlers, animation events, curtains and interactions embed selectors and
// call Fire(). Each entry of `selectedValues` names a container id and an action; `typeCondition` decides
// when they happen:
//   Default     at once;
//   Timed       after `min` seconds of game time;
//   RangeTimed  after a delay drawn uniformly between `min` and `max`;
//   Percentage  at once with probability `min` (0 to 1), else not at all.
// With `useGlobal`, the entries go to every live interaction controller made from the same template as
// `controller` (see interactable_template.h) instead of `controller` alone.
//
//     "onOpen": { "typeCondition": 1, "min": 0.5, "controller": "#chimes",
//                 "selectedValues": [ { "selectedValue": "9b1e...", "playType": 0 } ] }
//     onOpen.Fire();
//
// Delayed firings wait in the selector's own timer list, counted down once per frame on the toolkit
// frame-task holder. Pause() stops the countdown and sends Pause to the entries at once; Resume() (or a new
// Fire()) lets it go on and sends Resume; Abort() drops the pending firings and sends Abort. A timer whose
// action fires this same selector adds its new timers after the walk, so none is skipped or run twice. The
// controller is a weak handle: once it is gone the selector does nothing, and pending timers of a selector
// whose host component was destroyed are dropped with it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "toolkit/players/controller.h"

namespace StudioWorbel::Tools {

class InteractionController;

enum class Conditions { Default = 0, Timed = 1, RangeTimed = 2, Percentage = 3 };
enum class PlayType { Play = 0, Pause = 1, Resume = 2, Abort = 3 };

struct SelectionPlayType {
    std::string selectedValue;  // a container id
    PlayType playType = PlayType::Play;

    template <class V>
    void Fields(V& v) {
        v("selectedValue", selectedValue);
        v("playType", playType);
    }
};

// One pending action: `type` on `selection` of `controller` (an unknown type plays on `fallback`).
struct SelectorAction {
    Engine::Ref<Controller> controller;
    PlayType type = PlayType::Play;
    std::string selection;
    Engine::Ref<Controller> fallback;
    void operator()() const;
};

struct TimerObject {
    float lifetime = 0.0f;  // seconds left
    SelectorAction toDo;
};

class Selector {
public:
    Conditions typeCondition = Conditions::Default;
    float min = 0.0f;
    float max = 0.0f;
    Engine::Ref<Controller> controller;
    bool useGlobal = false;
    std::vector<SelectionPlayType> selectedValues;

    Selector();
    ~Selector();
    // A copy has the same settings and no pending timers of its own.
    Selector(const Selector& other);
    Selector& operator=(const Selector& other);
    Selector(Selector&& other) noexcept;
    Selector& operator=(Selector&& other) noexcept;

    Controller* GetController() const;

    void Fire();
    void FireAll(float delay = 0.0f);
    void Fire_ForceType(PlayType type);
    void FireAll_ForceType(PlayType type, float delay = 0.0f);
    void FireItem(Controller* fireController, PlayType type, const std::string& selection, float delay);
    // The operation `type` names on `selectedController`, taking a container id.
    std::function<void(const std::string&)> GetPlayType(Controller* selectedController, PlayType type) const;
    // The live interaction controllers of `controller`'s template; empty when it has none.
    std::vector<InteractionController*> GlobalFire() const;
    // The longest pending delay, 0 without one.
    float GetDelay() const;
    // 0 without a controller; -1 when one entry's players run until stopped; else the longest lifetime.
    float GetLifetime() const;
    void Pause();
    void Resume();
    void Abort();
    // One frame of the timer list; false when no timer is left (the update then leaves the holder).
    bool Timer();

    const std::vector<TimerObject>& delayed() const;
    bool running() const;
    bool paused() const;

    template <class V>
    void Fields(V& v) {
        v("typeCondition", typeCondition);
        v("min", min);
        v("max", max);
        v("controller", controller);
        v("useGlobal", useGlobal);
        v("selectedValues", selectedValues);
    }

private:
    struct Timers;
    void RegisterTimer();
    // Percentage draw for the forced forms; false when the condition forbids firing.
    bool ConditionAllows() const;
    // The timer list, made on first need.
    Timers& State() const;

    mutable std::shared_ptr<Timers> _timers;
};

}  // namespace StudioWorbel::Tools
