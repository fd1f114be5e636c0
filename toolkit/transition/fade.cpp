/*
 * Runs a timed progress by having CoroutineHolder call Step until it returns false. Start only
 * registers Step when no fade is running, and the destructor releases it.
 */
#include "toolkit/transition/fade.h"

#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "toolkit/misc/coroutine_holder.h"

namespace StudioWorbel::Tools {

Fade::~Fade() {
    if (_started) CoroutineHolder::ReleasePoolable(Poolable::Bind(this, &Fade::Step));
}

void Fade::Start(float time, std::function<void(float)> update, std::function<void()> end) {
    _update = std::move(update);
    _end = std::move(end);
    _timer = time;
    _maxTime = time;
    if (_started) return;
    _started = true;
    CoroutineHolder::HoldPoolable(Poolable::Bind(this, &Fade::Step));
}

bool Fade::Step() {
    _timer -= Engine::Time::deltaTime();
    // With a time of 2 and 0.5 left, progress is 0.75.
    const float progress = _maxTime > 0.0f ? Engine::Mathf::Clamp01(1.0f - _timer / _maxTime) : 1.0f;
    if (_update) _update(progress);
    if (_timer > 0.0f) return true;
    _update = nullptr;
    // Cleared before the call: the end callback may start the next fade.
    _started = false;
    // Moved to a local so that a Start inside the callback can set _end without replacing the
    // running function.
    std::function<void()> end = std::move(_end);
    _end = nullptr;
    if (end) end();
    // True when the callback has started another fade, which keeps Step going.
    return _started;
}

}  // namespace StudioWorbel::Tools
