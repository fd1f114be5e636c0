// CoroutineHolder (toolkit): a persistent singleton that hosts frame tasks and per-frame callbacks for code
// with no running component of its own.
//
//     TaskHandle h = CoroutineHolder::HoldCoroutine(GameActions::Timer(2.0f, [] { ... }));
//     CoroutineHolder::HoldPoolable(Poolable::Bind(this, &Player::Update));   // true = keep me
//     CoroutineHolder::ReleasePoolable(Poolable::Bind(this, &Player::Update));
//
// Poolable callbacks are called once per frame, in list order, from the holder's own loop, starting the
// frame after the first one is held; a callback that returns false leaves the list. A callback that throws
// (a destroyed target raises MissingObjectError) is logged as an error, "Coroutine Catcher :\n" followed by
// the failure's text, and removed; the others go on. The holder's object survives scene loads.
#pragma once

#include <vector>

#include "engine/core/events.h"
#include "engine/core/task.h"
#include "toolkit/misc/mono_singleton.h"

namespace StudioWorbel::Tools {

// A per-frame callback; identity is its target object and operation (see engine/core/events.h).
using Poolable = Engine::Delegate<bool()>;

class CoroutineHolder : public MonoSingleton<CoroutineHolder> {
    ENGINE_OBJECT(CoroutineHolder, MonoSingleton<CoroutineHolder>)
public:
    // Starts `task` on the holder (created if needed). Empty handle when no holder can be had (quitting).
    static Engine::TaskHandle HoldCoroutine(Engine::Task task);
    // Adds `update` unless it is empty or an equal callback is already listed.
    static void HoldPoolable(Poolable update);
    // Removes `update`; false when it was not listed.
    static bool ReleasePoolable(const Poolable& update);

    static bool running() { return _running; }
    static size_t poolableCount() { return _poolables.size(); }
    // Forgets the callbacks and the loop flag (done on each runtime start).
    static void ResetStatics();

    void Init() override;

private:
    static Engine::Task Loop();

    static std::vector<Poolable> _poolables;
    static bool _running;
};

}  // namespace StudioWorbel::Tools
