// Transition: the animated curtain behind which every change of scene happens.
//
// A singleton component on a scene object that survives scene loads and stays hidden (inactive) between
// changes. A change shows the curtain, plays `inTrigger` and waits for its length, loads the scene
// asynchronously (single mode), waits until it is loaded and at least `delay` seconds have passed since the
// load began, waits for the caller's condition, plays `outTrigger`, waits for its length and hides again:
//
//     Transition::Instance()->LoadSceneByName_Transition("Forest");
//     Transition::Instance()->LoadSceneByName_Transition("Farm", [] { return ready; });
//     curtain->transitionEvent.Add(Delegate<void(Object*, const TransitionEvent&)>::Bind(this, &Me::OnStep));
//
// Each step raises `transitionEvent` (curtain as sender) in the order Closing, Closed, Loaded, Opening,
// Open. Closing comes when the closing animation has begun, Closed once it has played for its length. An
// animation's length is the running transition's duration plus the length of the state it leads to, or
// the current state's length; the curtain waits (one frame at least) until the trigger has moved the
// controller out of the state it was in.
//
// A call while a change is running is ignored. A scene that does not exist or fails to load is logged, the
// change ends as usual (Loaded, Opening, Open, the opening animation plays) without the caller's
// condition, and the current scene stays; the events of such a change carry `failed`. An animation record
// without an animation controller is logged and lasts 0 s, and so does an animation whose controller has
// not moved `animationTimeLimit` seconds after its trigger (a wrong trigger name, an inactive object): the
// curtain logs what it waited for and goes on. A subscriber that fails is logged and dropped. The change
// runs on the CoroutineHolder, so it goes on while the old scene is replaced; it ends if the curtain is
// destroyed.
//
// AllowsBackQuit() is the rule for a back key that would leave the game: never while a change runs, nor
// within `quitGrace` seconds (real time) after the curtain opened, so a parent's second press of back
// lands on the menu instead of closing the game.
//
// A curtain brought by a later scene finds the slot taken and destroys its own object before its first
// frame; the registered one stays.
#pragma once

#include <functional>
#include <string>

#include "engine/core/events.h"
#include "game/shared_copy/data_records.h"
#include "toolkit/misc/mono_singleton.h"

namespace StudioWorbel::WorbelColors {

struct TransitionEvent;

class Transition : public StudioWorbel::Tools::MonoSingleton<Transition> {
    ENGINE_OBJECT(Transition, StudioWorbel::Tools::MonoSingleton<Transition>)
public:
    enum class TransitionState : int32_t { Closed = 0, Closing = 1, Loaded = 2, Open = 3, Opening = 4 };
    using TransitionHandler = Engine::Delegate<void(Engine::Object*, const TransitionEvent&)>;

    float delay = 1.5f;  // seconds, minimum from the start of the load to Loaded
    DataEnum_Animation inTrigger;
    DataEnum_Animation outTrigger;
    float animationTimeLimit = 3.0f;  // seconds an animation may take to start before it counts as 0 s
    float quitGrace = 1.5f;           // seconds after Open in which back never quits
    bool loading = false;             // a change is in progress

    Engine::Event<Engine::Object*, const TransitionEvent&> transitionEvent;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("delay", delay);
        v("inTrigger", inTrigger);
        v("outTrigger", outTrigger);
        v("animationTimeLimit", animationTimeLimit);
        v("quitGrace", quitGrace);
    }

    // Hides the curtain's object and keeps it across scene loads.
    void Init() override;
    // Destroys the curtain's object (a duplicate, or the curtain going away).
    void Deinit() override;

    // Shows the curtain and starts a change to `name` on the holder; nothing while `loading`.
    void LoadSceneByName_Transition(const std::string& name, std::function<bool()> waitFor = {});
    // Raises `transitionEvent` with `state`, when anyone listens.
    void FireEvent(TransitionState state, bool failed = false);

    // Whether a back key may quit the game now (see above); true when there is no curtain.
    static bool AllowsBackQuit();

    // The change itself (a frame task; `loading` is set before its first wait).
    Engine::Task LoadScene(std::string name, std::function<bool()> waitFor);

private:
    // Real time of the latest Open; none yet at start-up.
    float openedAt_ = -1.0e9f;
};

// The argument of `transitionEvent`.
struct TransitionEvent {
    Transition::TransitionState state = Transition::TransitionState::Closed;
    bool failed = false;  // the scene could not be loaded: the current scene stays (Loaded onwards)
};

}  // namespace StudioWorbel::WorbelColors
