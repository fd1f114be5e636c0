// Transition (toolkit): the curtain behind which scenes built from the toolkit change (registered as
// "Tools.Transition"; the game's own scripts use their own curtain).
//
//     Transition::Instance()->LoadSceneByName_Transition({"Level", "LevelUI"}, {}, 0.5f, false);
//     Transition::Instance()->InOutTransition([] { Rebuild(); }, 0.8f, [] { Done(); });
//     curtain->transitionEvent.Add(Handler::Bind(this, &Me::OnCurtain));
//
// A singleton component whose object survives scene loads and is hidden between sequences. A load
// sequence raises (see transition_event.h) PreClosing, plays `transitionSelect` (its `delay` number picks
// the curtain animation), waits the request's pre-delay, plays `inTrigger` (Closing once it has started,
// Closed once it has run), then loads the scenes one after the other, the first replacing the loaded
// scenes and the others added; PreLoading comes as soon as every scene loaded before has gone (the point
// at which ManagedEnvironment moves to another environment). Loading comes when every scene is in,
// Loaded once `delay` seconds have passed since the loads began and the caller's condition holds; then
// `outTrigger` plays (PreOpening, Opening, Open) and the curtain hides, or stays shown when the request
// asked for it. InOutTransition closes, calls its half-way callback, raises Loaded, waits, opens and calls
// its last callback.
//
// One sequence at a time: a request while one runs is refused (false) and changes nothing of the running
// one. AbortAll ends the running sequence at once, hides the curtain and forgets what the sequence was
// waiting for, so the next request starts clean. The waits on animations are bounded by
// `animationTimeout` (see curtain_animation.h). A scene that cannot be loaded is logged and skipped, so
// the curtain still opens. Subscribers that fail are logged and dropped. The sequence runs on the
// CoroutineHolder and ends if the curtain is destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/events.h"
#include "engine/core/task.h"
#include "toolkit/misc/animation_records.h"
#include "toolkit/misc/mono_singleton.h"
#include "toolkit/transition/transition_event.h"

namespace Engine {
class Scene;
}

namespace StudioWorbel::Tools {

class Transition : public MonoSingleton<Transition> {
    ENGINE_OBJECT(Transition, MonoSingleton<Transition>)
public:
    using TransitionHandler = Engine::Delegate<void(Engine::Object*, const TransitionEvent&)>;

    // ---- settings ----
    float delay = 1.5f;              // seconds, minimum from the start of the loads to Loaded
    float animationTimeout = 10.0f;  // seconds, the longest wait on one curtain animation
    DataEnum_Animation inTrigger;
    DataEnum_Animation outTrigger;
    AnimationTrigger transitionSelect;

    Engine::Event<Engine::Object*, const TransitionEvent&> transitionEvent;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("delay", delay);
        v("animationTimeout", animationTimeout);
        v("inTrigger", inTrigger);
        v("outTrigger", outTrigger);
        v("transitionSelect", transitionSelect);
    }

    // Hides the curtain's object and keeps it across scene loads.
    void Init() override;
    // Destroys the curtain's object (a duplicate, or the curtain going away).
    void Deinit() override;

    // Starts a load sequence; false (nothing changed) while one runs or when `names` is empty.
    bool LoadSceneByName_Transition(const std::vector<std::string>& names, std::function<bool()> waitFor = {},
                                    float preDelay = 0.0f, bool shouldStayEnabled = false);
    bool LoadSceneByName_Transition(const std::string& name, std::function<bool()> waitFor = {},
                                    float preDelay = 0.0f, bool shouldStayEnabled = false);
    // The scene at that position of the BuildScenes list; false (logged) for an index not in it.
    bool LoadSceneByID_Transition(int id, std::function<bool()> waitFor = {}, float preDelay = 0.0f,
                                  bool shouldStayEnabled = false);

    // Close, `transitionHalf`, Loaded, wait for `waitFor`, open, `transitionOver`; false while busy.
    bool InOutTransition(std::function<void()> transitionHalf, std::function<bool()> waitFor,
                         std::function<void()> transitionOver);
    // The same, opening once `waitForTime` seconds of game time have passed since the call.
    bool InOutTransition(std::function<void()> transitionHalf, float waitForTime,
                         std::function<void()> transitionOver);

    // The curtain animation number for the next sequences.
    void SetTransition(int num);
    void AbortAll();
    void FireEvent(TransitionState state);

    bool loading() const { return _loading; }
    float preDelay() const { return _preDelay; }
    bool shouldStayEnabled() const { return _shouldStayEnabled; }
    // Scenes of the running load that have not gone yet (by handle).
    const std::vector<int>& scenesToUnload() const { return _scenesToUnload; }

protected:
    void OnDestroy() override;

private:
    Engine::Task LoadSequence(std::vector<std::string> names, std::function<bool()> waitFor, uint32_t run);
    Engine::Task InOutSequence(std::function<void()> half, std::function<bool()> waitFor,
                               std::function<void()> over, uint32_t run);
    Engine::Task Closing(uint32_t run);
    // Loaded, the caller's condition, then the opening animation.
    Engine::Task Opening(std::function<bool()> waitFor, uint32_t run);
    Engine::Task Animate(DataEnum_Animation& record, const char* which, TransitionState started,
                         uint32_t run);
    // Marks a new sequence as running and shows the curtain; its number identifies it.
    uint32_t Begin(float preDelay, bool shouldStayEnabled);
    void End(bool stayVisible);
    bool IsCurrent(uint32_t run) const { return _loading && run == _run; }
    void OnSceneUnloaded(Engine::Scene* scene);
    void StopWatchingUnloads();

    float _preDelay = 0.0f;
    bool _shouldStayEnabled = false;
    bool _loading = false;
    uint32_t _run = 0;  // the number of the running sequence: a stopped one finds it changed
    Engine::TaskHandle _handle;
    std::vector<int> _scenesToUnload;
    bool _watchingUnloads = false;
};

}  // namespace StudioWorbel::Tools
