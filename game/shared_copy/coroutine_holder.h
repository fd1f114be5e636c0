// CoroutineHolder: the game's persistent singleton that runs frame tasks for code with no running
// component of its own (static functions, data records, components about to be disabled or unloaded).
//
//     TaskHandle h = CoroutineHolder::HoldCoroutine(GameActions::Timer(1.0f, [] { ... }));
//     auto fill = MakeStepSequence([state] { return state->Advance(); });   // true while it wants more
//     CoroutineHolder::HoldCoroutine(fill, /*launchDirect*/ true);         // first step now
//     CoroutineHolder::ReleaseCoroutine(fill);
//
// Ordinary tasks honour every kind of wait and end on their own. Light-weight sequences are stepped
// exactly once per frame, in list order, by the holder's own loop (an ordinary task on the holder): what
// they would wait for is ignored. One that finishes leaves the list. One that throws is logged as an error,
// "Coroutine Catcher :\n" followed by the failure's text, and dropped; the loop goes on with the others.
// With `launchDirect` the first step runs at once, and a sequence that finishes there is never listed.
// The holder's object survives scene loads; the list and the loop are reset with each engine runtime.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/task.h"
#include "toolkit/misc/mono_singleton.h"

namespace StudioWorbel::WorbelColors {

// A light-weight sequence: Step() advances it once and returns true while it has more steps.
class StepSequence {
public:
    virtual ~StepSequence() = default;
    virtual bool Step() = 0;
};
using StepSequencePtr = std::shared_ptr<StepSequence>;

// A sequence from a callable; its identity is the returned pointer.
StepSequencePtr MakeStepSequence(std::function<bool()> step);

class CoroutineHolder : public StudioWorbel::Tools::MonoSingleton<CoroutineHolder> {
    ENGINE_OBJECT(CoroutineHolder, StudioWorbel::Tools::MonoSingleton<CoroutineHolder>)
public:
    // Starts `task` on the holder (found or created). Empty handle when no holder can be had (quitting).
    static Engine::TaskHandle HoldCoroutine(Engine::Task task);
    // Lists `sequence` for the loop (a sequence may be listed twice); see above for `launchDirect`.
    static void HoldCoroutine(StepSequencePtr sequence, bool launchDirect);
    // Takes the first listing of `sequence` out; false when it was not listed.
    static bool ReleaseCoroutine(const StepSequencePtr& sequence);

    static const std::vector<StepSequencePtr>& enumerators() { return _enumerators; }
    static bool running() { return _running; }
    static void ResetStatics();

    void Init() override;

private:
    static Engine::Task Loop();
    // One step, with failures logged; false when the sequence is finished or failed.
    static bool StepGuarded(StepSequence& sequence);

    static std::vector<StepSequencePtr> _enumerators;
    static bool _running;
};

}  // namespace StudioWorbel::WorbelColors
